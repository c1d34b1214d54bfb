// What the benchmark generators share: the nuclide states of the NUBASE2020
// table (the nuclide table, tools/data/nuclides.csv), the element symbols and names that personal
// files use, a small deterministic random source and buffered file output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "formats/nuclide_table.h"

namespace bench {

// Every state of the nuclide table at path, in file order (which is by A,
// then Z, then state), each with A up to 299 and a state up to 7. Ends the
// program with a message when the file cannot be read or is no nuclide
// table.
std::vector<formats::NuclideProperties> read_nuclides(const std::filesystem::path& path);

// The nuclide table of the tree (tools/data/nuclides.csv), overridden by
// the environment variable BENCH_NUCLIDES.
std::filesystem::path default_nuclides_csv();

// Elements that personal files name: hydrogen (Z = 1) to meitnerium (Z = 109),
// lawrencium written "Lw".
inline constexpr int kLastElement = 109;
std::string_view element_symbol(int z);  // REQUIRES: 1 <= z <= kLastElement
std::string_view element_name(int z);    // REQUIRES: 1 <= z <= kLastElement

// splitmix64: the same numbers on every machine for the same seed.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  // Uniform in [low, high].
  int between(int low, int high);

 private:
  std::uint64_t state_;
};

// Prints "bench: <message>" on standard error and exits with status 1.
[[noreturn]] void fail(const std::string& message);

// Writes bytes to path, creating its directory; fails the program on error.
void write_file(const std::filesystem::path& path, std::string_view bytes);

// A file written through a large buffer, for outputs of hundreds of MiB.
// Every failure ends the program.
class OutputFile {
 public:
  // Creates path and its directory.
  explicit OutputFile(const std::filesystem::path& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void append(std::string_view bytes);
  std::size_t size() const { return written_; }
  // Writes what is buffered and closes the file.
  void close();

 private:
  void flush();

  std::filesystem::path path_;
  std::FILE* out_ = nullptr;
  std::string buffer_;
  std::size_t written_ = 0;
};

// The decimal number in text (a command-line argument), or fail().
long parse_number(std::string_view text, std::string_view what);

}  // namespace bench
