// What the fuzz targets share: a scratch data directory that is emptied for
// every input, and a check that stops the fuzzer with a message.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzzing {

// A data directory below the system's temporary directory, one per process.
class ScratchDir {
 public:
  ScratchDir();
  // Removes it with all it holds when the fuzzer ends its run (one that
  // stops on a finding aborts and leaves it for a look).
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Removes everything in it.
  void clear() const;
  void write(const std::string& relative, std::string_view bytes) const;
  // The file's bytes, or nothing when it does not exist.
  bool read(const std::string& relative, std::string& bytes) const;
  // Number of entries in the directory relative (temporary files included).
  std::size_t count(const std::string& relative) const;

 private:
  std::filesystem::path path_;
};

// Stops the run (abort, so the fuzzer saves the input) when condition fails.
void check(bool condition, const char* what);

}  // namespace fuzzing
