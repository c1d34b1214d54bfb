/*
 * Gives a fuzz target real files to run on and a way to stop at a broken invariant. One directory
 * lives as long as its ScratchDir; a target calls clear() before it writes an input's files, then
 * reads and counts what the run left.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fuzzing {

ScratchDir::ScratchDir() {
  // The process id keeps fuzzers running side by side out of each other's files.
  path_ = std::filesystem::temp_directory_path() / ("companions-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void ScratchDir::clear() const {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) {
    std::filesystem::remove_all(entry.path(), ec);
  }
}

void ScratchDir::write(const std::string& relative, std::string_view bytes) const {
  std::filesystem::path file = path_ / relative;
  // clear() removes subdirectories too, so they are made again here.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool ScratchDir::read(const std::string& relative, std::string& bytes) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

std::size_t ScratchDir::count(const std::string& relative) const {
  std::error_code ec;
  std::size_t n = 0;
  // Subdirectories count as one entry, and a missing directory sets ec and gives 0.
  for (auto it = std::filesystem::directory_iterator(path_ / relative, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    ++n;
  }
  return n;
}

void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace fuzzing
