// Every way a chart compilation can fail: one message line, exit status 1,
// an older chart file of the name left as it was and no temporary file
// behind. Also the limits of what a chart file can address.
#include <gtest/gtest.h>

#include <functional>

#include "chart_fixture.h"

namespace chart_testing {
namespace {

const std::string kOldChart = "an older chart file\r\n";
const std::string kVersion = "OKAPIX, VERSION 2.0\n";
const std::string kNoStates =
    "ERROR: THE FILE Refdata\\Col2.if1 HOLDS NO NUCLIDE STATE (ONE RECORD IS 9 BYTES)";
const std::string kNoEntry =
    "ERROR: THE FILE Refdata\\Fat.if1 HOLDS NO ENTRY (ONE ENTRY IS 2 BYTES)";
const std::string kNoCheck =
    "IFILES\\CHECK.IF1 NOT PRESENT ON DISK...\nThere is no file Refdata\\Check.if1: its bytes 2 "
    "and 3 end every chart file (the line above, TABULON's own, says IFILES).";
const std::string kCheckShort =
    "ERROR: THE FILE Refdata\\Check.if1 IS TOO SHORT (IT NEEDS 4 BYTES AT LEAST)";

// n nuclide states of distinct Z and N, by mass number.
std::vector<Nuclide> many_nuclides(std::size_t count) {
  std::vector<Nuclide> nuclides;
  for (int a = 1; nuclides.size() < count; ++a) {
    for (int z = 0; z <= a && nuclides.size() < count; ++z) nuclides.push_back({z, a - z, 0});
  }
  return nuclides;
}

// Data lines of 14-character texts (16-byte records) for the first count
// nuclides.
std::string data_lines(const std::vector<Nuclide>& nuclides, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%03d %03d 0 1 text %09zu\r\n", nuclides[i].z + nuclides[i].n,
                  nuclides[i].z, i);
    out += line;
  }
  return out;
}

struct FailureCase {
  const char* name;
  std::function<void(ChartDir&)> prepare;  // after the defaults are written
  std::string output;
  // Whether a line that says why the source is wrong follows output (its
  // words: line_hint_test.cpp).
  bool then_why = false;
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class FailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, LeavesTheOlderChartFileAndNoTemporary) {
  ChartDir chart;
  Source source;
  source.data = "004 002 0 3 Helium-4\r\n";
  chart.write_source(source.build());
  chart.dir.write("personal/chart.bin", kOldChart);
  GetParam().prepare(chart);
  std::vector<std::string> before = chart.listing();

  ProgramResult result = chart.run();
  const testing_support::LastLine why = testing_support::split_last_line(result.output);
  if (GetParam().then_why) {
    EXPECT_EQ(why.before, GetParam().output);
    EXPECT_TRUE(why.line.starts_with("Line ")) << why.line;
  } else {
    EXPECT_EQ(result.output, GetParam().output);
  }
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(chart.bin(), kOldChart);
  EXPECT_EQ(chart.listing(), before);
}

std::vector<FailureCase> failure_cases() {
  Source bad_colour;
  bad_colour.colours[4] = "5 mauve";
  Source bad_layout;
  bad_layout.colours[2] = "RED";
  return {
      {"Col2Missing",
       [](ChartDir& c) { std::filesystem::remove(c.dir.path() / "Refdata/Col2.if1"); },
       kVersion + "FILE Col2.if1 NOT FOUND\n"},
      {"Col2IsADirectory",
       [](ChartDir& c) {
         std::filesystem::remove(c.dir.path() / "Refdata/Col2.if1");
         c.dir.make_dir("Refdata/Col2.if1");
       },
       kVersion + "ERROR: CANNOT READ THE FILE Refdata\\Col2.if1 (Is a directory)\n"},
      // Tables without one whole record would give an empty chart. The DOS
      // program went on with them; they are refused where it began to go
      // wrong: at the slot table, and before the data lines are looked up.
      {"Col2Empty", [](ChartDir& c) { c.dir.write("Refdata/Col2.if1", ""); },
       header_failure_output(kNoStates)},
      {"Col2ShorterThanARecord",
       [](ChartDir& c) { c.dir.write("Refdata/Col2.if1", std::string(8, '\x01')); },
       header_failure_output(kNoStates)},
      {"FatEmpty", [](ChartDir& c) { c.dir.write("Refdata/Fat.if1", ""); },
       header_failure_output(kNoEntry)},
      {"FatOfOneByte", [](ChartDir& c) { c.dir.write("Refdata/Fat.if1", std::string(1, '\0')); },
       header_failure_output(kNoEntry)},
      {"FatMissing", [](ChartDir& c) { std::filesystem::remove(c.dir.path() / "Refdata/Fat.if1"); },
       kVersion + "FAT.IF1 NOT FOUND\n"},
      {"Col2TooLargeForAChartFile",
       [](ChartDir& c) { c.dir.write("Refdata/Col2.if1", std::string(9 * 21743 + 8, '\x01')); },
       kVersion +
           "ERROR: Refdata\\Col2.if1 HOLDS 21743 NUCLIDE STATES, BUT A .BIN FILE HAS ROOM FOR "
           "21742 AT MOST\n"},
      {"LayoutError", [bad_layout](ChartDir& c) { c.write_source(bad_layout.build()); },
       layout_failure_output("Error in line 10 => I should have found: 3 'any color'"), true},
      {"UnknownColour", [bad_colour](ChartDir& c) { c.write_source(bad_colour.build()); },
       header_failure_output("\n\n5 MAUVE\r\n => I don't know this color."), true},
      {"CheckMissing",
       [](ChartDir& c) { std::filesystem::remove(c.dir.path() / "Refdata/Check.if1"); },
       // The legacy line names the wrong folder; the next names the file.
       header_failure_output(kNoCheck)},
      {"CheckTooShort", [](ChartDir& c) { c.dir.write("Refdata/Check.if1", "\x01\x02\x03"); },
       header_failure_output(kCheckShort)},
      {"TextsPastTheAddressLimit",
       [](ChartDir& c) {
         // The slot table ends at 60,351; the 326th text would begin at 65,551.
         std::vector<Nuclide> nuclides = many_nuclides(20014);
         c.write_tables(tables_of(nuclides));
         Source source;
         source.data = data_lines(nuclides, 326);
         c.write_source(source.build());
       },
       header_failure_output("ERROR: THE TEXTS OF personal\\chart.cmp PASS THE 64 KiB THAT A .BIN "
                             "FILE CAN ADDRESS, AT LINE 351; SHORTER TEXTS OR FEWER DATA LINES "
                             "WILL FIT")},
  };
}

INSTANTIATE_TEST_SUITE_P(Chart, FailureTest, ::testing::ValuesIn(failure_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every combination of reference files that are there, missing, empty or
// shorter than one record, and the message that the run ends with: the DOS
// program's messages in its order (Col2.if1 and Fat.if1 opened as the run
// begins, Check.if1 after the last data line), the refusals it never made
// where it began to go wrong (no nuclide state at the slot table, no mass
// index before the data lines, a Check.if1 without bytes 2 and 3 when they
// are taken).
TEST(ReferenceFilesTest, EachCombinationEndsWithTheFirstMessageInTheOrderOfTheRun) {
  enum class Kind { kThere, kMissing, kEmpty, kShort };
  const Kind kinds[] = {Kind::kThere, Kind::kMissing, Kind::kEmpty, Kind::kShort};
  const char* kind_names[] = {"there", "missing", "empty", "short"};
  const Tables tables = tables_of(small_nuclides());
  struct File {
    const char* path;
    std::string whole;
    std::size_t short_size;  // less than one record, or than bytes 2 and 3
  };
  const File files[] = {{"Refdata/Col2.if1", tables.col2, 8},
                        {"Refdata/Fat.if1", tables.fat, 1},
                        {"Refdata/Check.if1", std::string(kCheck), 3}};
  Source source;
  source.data = "004 002 0 3 Helium-4\r\n";
  for (Kind col2 : kinds) {
    for (Kind fat : kinds) {
      for (Kind check : kinds) {
        const Kind of_file[] = {col2, fat, check};
        ChartDir chart;
        chart.write_source(source.build());
        chart.dir.write("personal/chart.bin", kOldChart);
        for (std::size_t f = 0; f < 3; ++f) {
          const std::filesystem::path path = chart.dir.path() / files[f].path;
          switch (of_file[f]) {
            case Kind::kThere:
              chart.dir.write(files[f].path, files[f].whole);
              break;
            case Kind::kMissing:
              std::filesystem::remove(path);
              break;
            case Kind::kEmpty:
              chart.dir.write(files[f].path, "");
              break;
            case Kind::kShort:
              chart.dir.write(files[f].path, files[f].whole.substr(0, files[f].short_size));
              break;
          }
        }
        std::string expected = success_output(1);
        if (col2 == Kind::kMissing) {
          expected = kVersion + "FILE Col2.if1 NOT FOUND\n";
        } else if (fat == Kind::kMissing) {
          expected = kVersion + "FAT.IF1 NOT FOUND\n";
        } else if (col2 != Kind::kThere) {
          expected = header_failure_output(kNoStates);
        } else if (fat != Kind::kThere) {
          expected = header_failure_output(kNoEntry);
        } else if (check == Kind::kMissing) {
          expected = header_failure_output(kNoCheck);
        } else if (check != Kind::kThere) {
          expected = header_failure_output(kCheckShort);
        }
        const ProgramResult result = chart.run();
        const std::string name = std::string("Col2.if1 ") + kind_names[static_cast<int>(col2)] +
                                 ", Fat.if1 " + kind_names[static_cast<int>(fat)] + ", Check.if1 " +
                                 kind_names[static_cast<int>(check)];
        EXPECT_EQ(result.output, expected) << name;
        if (expected == success_output(1)) continue;
        EXPECT_EQ(result.status, 1) << name;
        EXPECT_EQ(chart.bin(), kOldChart) << name;
      }
    }
  }
}

TEST(WriteFailureTest, ChartFileThatCannotBeWrittenIsNamed) {
  ChartDir chart;
  chart.write_source(Source().build());
  chart.dir.make_dir("personal/chart.bin/inside");  // no file can replace it
  std::vector<std::string> before = chart.listing();
  ProgramResult result = chart.run();
  EXPECT_EQ(
      result.output,
      header_failure_output("ERROR: CANNOT WRITE THE FILE personal\\chart.bin (Is a directory)"));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(chart.listing(), before);
}

TEST(AddressLimitTest, LargestTablesAndTextsThatFit) {
  {
    ChartDir chart;
    chart.write_tables({std::string(9 * 21742, '\x01'), fat_of({0})});
    chart.write_source(Source().build());
    ASSERT_EQ(chart.run().output, success_output(0));
    EXPECT_EQ(chart.bin().size(), 65535u + 2);
  }
  {
    // The 325th text record begins at 65,535, the last position a slot holds.
    ChartDir chart;
    std::vector<Nuclide> nuclides = many_nuclides(20014);
    chart.write_tables(tables_of(nuclides));
    Source source;
    source.data = data_lines(nuclides, 325);
    chart.write_source(source.build());
    ASSERT_EQ(chart.run().output, success_output(325));
    std::string bin = chart.bin();
    EXPECT_EQ(bin.size(), 65535u + 16 + 2);
    EXPECT_EQ(slot_bytes(bin, 0), slot(60351, 1));
    EXPECT_EQ(slot_bytes(bin, 324), slot(0xFFFF, 1));
    EXPECT_EQ(text_at(bin, 65535), "text 000000324\r\n");
  }
}

TEST(FileNamesTest, SuccessfulRunReplacesAnOlderChartFile) {
  ChartDir chart;
  chart.write_source(Source().build());
  chart.dir.write("personal/CHART.BIN", kOldChart);  // the same file to DOS
  ASSERT_EQ(chart.run("Chart").output, success_output(0));
  EXPECT_EQ(chart.dir.read("personal/CHART.BIN"),
            default_fixed_regions() + empty_slots(kSmallCount) + std::string(kTrailer));
  EXPECT_EQ(chart.listing(),
            (std::vector<std::string>{"Refdata", "Refdata/Check.if1", "Refdata/Col2.if1",
                                      "Refdata/Fat.if1", "personal", "personal/CHART.BIN",
                                      "personal/chart.cmp"}));
}

TEST(FileNamesTest, DirectoryAndFileNamesIgnoreLetterCase) {
  TempDataDir dir;
  Tables tables = tables_of(small_nuclides());
  dir.write("REFDATA/COL2.IF1", tables.col2);
  dir.write("REFDATA/fat.IF1", tables.fat);
  dir.write("REFDATA/check.if1", kCheck);
  Source source;
  source.data = "004 002 0 3 Helium-4\r\n";
  dir.write("PERSONAL/Chart.CMP", source.build());
  ProgramResult result = testing_support::run_program(OKAPIX_BINARY, {"chart"}, dir.path());
  ASSERT_EQ(result.output, success_output(1));
  // A new chart file takes the name as the command line wrote it.
  EXPECT_EQ(dir.list(), (std::vector<std::string>{
                            "PERSONAL", "PERSONAL/Chart.CMP", "PERSONAL/chart.bin", "REFDATA",
                            "REFDATA/COL2.IF1", "REFDATA/check.if1", "REFDATA/fat.IF1"}));
  EXPECT_EQ(slot_bytes(dir.read("PERSONAL/chart.bin"), 5), slot(309 + 3 * kSmallCount, 3));
}

}  // namespace
}  // namespace chart_testing
