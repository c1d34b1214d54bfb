// Fixtures of the chart compiler's tests: hand-made reference tables, chart
// sources built from their parts, and a data directory in which the built
// OKAPIX is run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/chart_file.h"
#include "support/test_support.h"

namespace chart_testing {

using testing_support::ProgramResult;
using testing_support::TempDataDir;

struct Nuclide {
  int z = 0;
  int n = 0;
  int state = 0;
};

// One Col2.if1 record: Z, N and the state; the opaque bits of bytes 2 and 6
// as given.
std::string col2_record(int z, int n, int state, std::uint8_t byte2 = 0,
                        std::uint8_t byte6_low = 0);
std::string col2_of(const std::vector<Nuclide>& nuclides);
// Fat.if1 from the first indexes, A = 0, 1, 2, ...
std::string fat_of(const std::vector<int>& first_indexes);
// Col2.if1 and Fat.if1 for nuclides already in slot order (by A): Fat holds
// A = 0 to the largest A.
struct Tables {
  std::string col2;
  std::string fat;
};
Tables tables_of(const std::vector<Nuclide>& nuclides_by_mass);

// The default hand-made table, m = 5 (A = 4 is the last loaded mass number):
//   slot  Z N state  A
//   0     0 1 0      1
//   1     1 0 0      1
//   2     1 1 0      2
//   3     1 2 0      3
//   4     2 1 0      3
//   5     2 2 0      4
//   6     2 2 1      4
//   7     2 2 2      4
//   8     3 1 0      4
// Fat.if1: 0 0 2 3 5.
std::vector<Nuclide> small_nuclides();
inline constexpr std::size_t kSmallCount = 9;
// Check.if1 of the tests, written out byte by byte; its bytes 2 and 3 are
// the trailer.
inline constexpr std::string_view kCheck = "\x01\x02\xAB\xCD";
inline constexpr std::string_view kTrailer = "\xAB\xCD";

// A chart source from its parts; lines end in eol. The fixed block comes
// first, then the data lines (given with their own line ends).
struct Source {
  std::vector<std::string> header = {"-first header", "-second", "-", "-", "-", "-"};
  std::string title = "Test chart";
  std::array<std::string, 9> colours = {"1 RED",   "2 BLUE",  "3 GREEN", "4 YELLOW",    "5 ORANGE",
                                        "6 BLACK", "7 WHITE", "8 PINK",  "9 VERT CLAIR"};
  std::array<std::string, 9> texts = {"1 one", "2 two",   "3 three", "4 four", "5 five",
                                      "6 six", "7 seven", "8 eight", "9 nine"};
  std::string eol = "\r\n";
  std::string data;

  std::string fixed_block() const;
  std::string build() const { return fixed_block() + data; }
};
// Colour codes of the default colours, entries 1 to 9.
inline constexpr std::array<std::uint8_t, 9> kDefaultCodes = {13, 7, 10, 14, 2, 12, 15, 8, 4};

// Output of a successful run that assigned count nuclides.
std::string success_output(int count);
// Output of a run that ended in the format test.
std::string layout_failure_output(std::string_view message);
// Output of a run that ended in the header pass or later.
std::string header_failure_output(std::string_view message);

// The fixed regions (header, title, legend) that the default Source gives.
std::string default_fixed_regions();
std::string empty_slots(std::size_t count);
std::string slot(unsigned position, unsigned legend_entry);
std::string slot(formats::ChartSlot chart_slot);

// A data directory with Refdata and personal, where OKAPIX is run.
class ChartDir {
 public:
  // With the small table and kCheck.
  ChartDir();
  void write_tables(const Tables& tables, std::string_view check = kCheck) const;
  void write_source(const std::string& bytes, const std::string& name = "chart") const;
  ProgramResult run(const std::string& name = "chart") const;
  std::string bin(const std::string& name = "chart") const {
    return dir.read("personal/" + name + ".bin");
  }
  bool has_bin(const std::string& name = "chart") const {
    return dir.exists("personal/" + name + ".bin");
  }
  // Entries of the directory, sorted.
  std::vector<std::string> listing() const { return dir.list(); }

  TempDataDir dir;
};

// The slot table of a chart file: slot i is (position, legend entry).
std::string slot_bytes(const std::string& bin, std::size_t i);
// The text record at position (up to and including its CR LF).
std::string text_at(const std::string& bin, std::size_t position);

}  // namespace chart_testing
