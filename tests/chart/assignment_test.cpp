// The assignment pass: data-line columns, texts, states, duplicates, the
// lookup ranges of the reference tables and the layout of what is written.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>

#include "chart_fixture.h"

namespace chart_testing {
namespace {

constexpr unsigned kTextArea = 309 + 3 * kSmallCount;  // first text record

// Runs the default source with these data lines on the small table and
// returns the chart file; expects a successful run with count assigned.
std::string compile(const std::string& data, int count) {
  ChartDir chart;
  Source source;
  source.data = data;
  chart.write_source(source.build());
  ProgramResult result = chart.run();
  EXPECT_EQ(result.output, success_output(count)) << data;
  EXPECT_EQ(result.status, 0);
  return chart.bin();
}

// The chart file that these slots (slot index -> bytes) and texts give on
// the small table.
std::string expected_chart(const std::map<std::size_t, std::string>& slots,
                           const std::string& texts) {
  std::string bin = default_fixed_regions() + empty_slots(kSmallCount);
  for (const auto& [i, bytes] : slots) bin.replace(309 + 3 * i, 3, bytes);
  return bin + texts + std::string(kTrailer);
}

TEST(AssignmentTest, NoDataLinesGiveEmptySlotsAndTheTrailer) {
  EXPECT_EQ(compile("", 0), expected_chart({}, ""));
}

TEST(AssignmentTest, SlotsPointToTextsAppendedInSourceOrder) {
  std::string bin = compile(
      "004 002 0 3 Helium-4\r\n"
      "001 000 0 1 neutron\r\n"
      "004 002 1 5 isomer\r\n"
      "003 002 0 0 colour 0\r\n",
      4);
  EXPECT_EQ(bin, expected_chart({{5, slot(kTextArea, 3)},
                                 {0, slot(kTextArea + 10, 1)},
                                 {6, slot(kTextArea + 19, 5)},
                                 {4, slot(kTextArea + 27, 9)}},
                                "Helium-4\r\nneutron\r\nisomer\r\ncolour 0\r\n"));
}

// Each line is the only data line; the result is the slot it fills (or
// none) and the text record.
struct LineCase {
  const char* name;
  std::string line;
  int slot;          // -1: nothing assigned
  unsigned legend;   // legend entry of the slot
  std::string text;  // the record, CR LF included
};
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class DataLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(DataLineTest, IsReadByItsColumns) {
  const LineCase& c = GetParam();
  std::string bin = compile(c.line, c.slot < 0 ? 0 : 1);
  if (c.slot < 0) {
    EXPECT_EQ(bin, expected_chart({}, ""));
  } else {
    EXPECT_EQ(bin, expected_chart({{static_cast<std::size_t>(c.slot), slot(kTextArea, c.legend)}},
                                  c.text));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Chart, DataLineTest,
    ::testing::Values(
        LineCase{"ZeroPadded", "004 002 0 3 He\r\n", 5, 3, "He\r\n"},
        LineCase{"BlankPadded", "  4   2 0 3 He\r\n", 5, 3, "He\r\n"},
        LineCase{"NumbersEndAtTheFirstNonDigit", "4 2 2xx 0 3 He\r\n", 5, 3, "He\r\n"},
        LineCase{"PlusSign", "+04 +02 0 3 He\r\n", 5, 3, "He\r\n"},
        LineCase{"IsomerState", "004 002 1 3 He\r\n", 6, 3, "He\r\n"},
        LineCase{"StateNotADigitIsZero", "004 002 x 3 He\r\n", 5, 3, "He\r\n"},
        LineCase{"StateAboveOneIsSkipped", "004 002 2 3 He\r\n", -1, 0, ""},
        LineCase{"StateNineIsSkipped", "004 002 9 3 He\r\n", -1, 0, ""},
        LineCase{"ColourDigitNine", "004 002 0 9 He\r\n", 5, 9, "He\r\n"},
        LineCase{"ColourDigitZeroIsNine", "004 002 0 0 He\r\n", 5, 9, "He\r\n"},
        LineCase{"ColourBlankIsNine", "004 002 0   He\r\n", 5, 9, "He\r\n"},
        LineCase{"ColourLetterIsNine", "004 002 0 x He\r\n", 5, 9, "He\r\n"},
        LineCase{"FourteenCharacters", "004 002 0 1 abcdefghijklmn\r\n", 5, 1,
                 "abcdefghijklmn\r\n"},
        LineCase{"ThirteenCharacters", "004 002 0 1 abcdefghijklm\r\n", 5, 1, "abcdefghijklm\r\n"},
        LineCase{"LongTextCutToFourteen", "004 002 0 1 abcdefghijklmnopqrst\r\n", 5, 1,
                 "abcdefghijklmn\r\n"},
        LineCase{"CutTextLosesTrailingBlanks", "004 002 0 1 abcdefghijk      xyz\r\n", 5, 1,
                 "abcdefghijk\r\n"},
        LineCase{"LeadingBlanksStay", "004 002 0 1   ab  \r\n", 5, 1, "  ab\r\n"},
        LineCase{"OneCharacterKeepsTwoBlanks", "004 002 0 1 X\r\n", 5, 1, "X  \r\n"},
        LineCase{"OneCharacterWithLoneLf", "004 002 0 1 X\n", 5, 1, "X \r\n"},
        LineCase{"FirstCharacterAndBlanksStay", "004 002 0 1 X   \r\n", 5, 1, "X     \r\n"},
        LineCase{"BlanksOnlyStay", "004 002 0 1    \r\n", 5, 1, "     \r\n"},
        LineCase{"NoTextWithCrLfIsOneBlank", "004 002 0 3\r\n", 5, 3, " \r\n"},
        LineCase{"NoTextWithLoneLfIsSkipped", "004 002 0 3\n", -1, 0, ""},
        LineCase{"NoLineEndAfterColourIsSkipped", "004 002 0 3", -1, 0, ""},
        LineCase{"ZeroByteEndsTheLine", std::string("004 002 0 1 ab\0cd\r\n", 19), 5, 1, "ab\r\n"},
        LineCase{"ZeroByteBeforeTheText", std::string("004 002 0 1\0abcd\r\n", 18), -1, 0, ""},
        LineCase{"BlankLineIsMassZero", "                 \r\n", -1, 0, ""},
        LineCase{"NegativeZ", "001 -01 0 1 x\r\n", -1, 0, ""},
        LineCase{"UnknownNuclide", "004 001 0 1 x\r\n", -1, 0, ""},
        // Fields are columns, not words: Z is "02 ", the state and colour
        // columns hold blanks, and the text begins at column 12.
        LineCase{"ColumnsAreFixed", "004002 0 1 abcdef\r\n", 5, 9, "bcdef\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AssignmentTest, FirstLineForAStateWinsAndLaterOnesFindNothing) {
  std::string bin = compile(
      "004 002 0 3 first\r\n"
      "004 002 0 5 second\r\n"
      "004 002 1 7 isomer\r\n"
      "004 002 1 7 again\r\n",
      2);
  EXPECT_EQ(bin, expected_chart({{5, slot(kTextArea, 3)}, {6, slot(kTextArea + 7, 7)}},
                                "first\r\nisomer\r\n"));
}

TEST(AssignmentTest, AnEmptyTextLosesTheStateToItsLine) {
  // The lone LF leaves the text field empty: the state is taken, its slot
  // stays empty, and the second line finds nothing.
  std::string bin = compile("004 002 0 3\n004 002 0 4 later\r\n003 001 0 2 ok\r\n", 1);
  EXPECT_EQ(bin, expected_chart({{3, slot(kTextArea, 2)}}, "ok\r\n"));
}

TEST(AssignmentTest, ShorterLineNeverReadsWhatALongerOneLeftBehind) {
  std::string bin = compile("003 001 0 2 a long text here\r\n004 002 0 3", 1);
  EXPECT_EQ(bin, expected_chart({{3, slot(kTextArea, 2)}}, "a long text he\r\n"));
}

TEST(AssignmentTest, CommentsBetweenDataLinesAndTheRestOfALongLine) {
  // 198 bytes, then the rest of the line is a data line of its own.
  std::string long_line = "004 002 0 3 " + std::string(186, 'y') + "004 002 1 5 tail\r\n";
  std::string bin = compile("*004 002 0 1 comment\r\n" + long_line, 2);
  EXPECT_EQ(bin, expected_chart({{5, slot(kTextArea, 3)}, {6, slot(kTextArea + 16, 5)}},
                                std::string(14, 'y') + "\r\ntail\r\n"));
}

// The lookup ranges of the mass index, on tables made for each case.
TEST(LookupRangeTest, RangeRunsFromTheFirstEntryOfAToTheFirstOfAPlusOne) {
  ChartDir chart;
  // Fat points A = 2 at slot 1 and A = 3 at slot 3, so the A = 2 range is
  // slots 1 to 3: slot 0 lies before it, slot 3 is its last entry although
  // it is listed as the first of A = 3.
  chart.write_tables(
      {col2_of({{1, 1, 1}, {1, 1, 0}, {0, 3, 0}, {2, 0, 0}, {1, 2, 0}}), fat_of({0, 0, 1, 3, 4})});
  Source source;
  source.data = "002 001 1 1 before\r\n002 001 0 2 inside\r\n002 002 0 3 last\r\n";
  chart.write_source(source.build());
  ASSERT_EQ(chart.run().output, success_output(2));
  std::string bin = chart.bin();
  EXPECT_EQ(slot_bytes(bin, 0), slot(0xFFFA, 9));
  EXPECT_EQ(slot_bytes(bin, 1), slot(309 + 15, 2));
  EXPECT_EQ(slot_bytes(bin, 3), slot(309 + 15 + 8, 3));
}

TEST(LookupRangeTest, LastLoadedMassRunsToTheEndAndMassMSearchesAll) {
  ChartDir chart;
  // m = 3: A = 2 (m - 1) is searched from slot 2 to the last slot; A = 3
  // (m) from slot 0; A = 4 (above m) not at all.
  chart.write_tables(
      {col2_of({{2, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 2, 0}, {0, 2, 0}}), fat_of({0, 1, 2})});
  Source source;
  source.data = "002 000 0 1 end\r\n003 002 0 2 whole\r\n004 002 0 3 above\r\n";
  chart.write_source(source.build());
  ASSERT_EQ(chart.run().output, success_output(2));
  std::string bin = chart.bin();
  EXPECT_EQ(bin, default_fixed_regions() + slot(309 + 15 + 5, 2) + empty_slots(3) +
                     slot(309 + 15, 1) + "end\r\nwhole\r\n" + std::string(kTrailer));
}

TEST(LookupRangeTest, MassNumbersFromThreeHundredFindNothing) {
  ChartDir chart;
  // 301 Fat entries: only 300 count. A = 299 is the last loaded mass number.
  std::vector<int> first(301, 0);
  chart.write_tables({col2_of({{150, 150, 0}, {149, 150, 0}}), fat_of(first)});
  Source source;
  source.data = "300 150 0 1 A300\r\n299 149 0 2 A299\r\n";
  chart.write_source(source.build());
  ASSERT_EQ(chart.run().output, success_output(1));
  EXPECT_EQ(slot_bytes(chart.bin(), 0), slot(0xFFFA, 9));
  EXPECT_EQ(slot_bytes(chart.bin(), 1), slot(315, 2));
}

TEST(LookupRangeTest, OpaqueBitsOfARecordDoNotChangeItsState) {
  ChartDir chart;
  // Record bytes 2 and 6 carry other bits (bit 7 of byte 6 in the last
  // record); states 5 and 7 can never be named.
  chart.write_tables({col2_record(1, 0, 0, 0xFF, 0x0F) + col2_record(1, 1, 5) +
                          col2_record(1, 1, 7, 0, 0x0F) + col2_record(1, 1, 1 | 8, 0xF0, 0x0F),
                      fat_of({0, 0, 1})});
  Source source;
  source.data = "002 001 0 1 five\r\n002 001 1 2 one\r\n002 001 5 3 x\r\n001 001 0 4 H\r\n";
  chart.write_source(source.build());
  ASSERT_EQ(chart.run().output, success_output(2));
  EXPECT_EQ(chart.bin(), default_fixed_regions() + slot(309 + 12 + 5, 4) + empty_slots(2) +
                             slot(309 + 12, 2) + "one\r\nH  \r\n" + std::string(kTrailer));
}

// Data lines whose A and Z are three digits each are read by a quicker path
// than the others (read_decimal's): the same lines written both ways give
// the same run and the same chart file.
TEST(AssignmentTest, ThreeDigitNumbersReadAsAnyOtherForm) {
  std::mt19937_64 random(20);
  std::string quick;
  std::string other;
  for (int i = 0; i < 300; ++i) {
    const int a = static_cast<int>(random() % 7);
    const int z = static_cast<int>(random() % 5);
    const char state = "0120x"[random() % 5];
    const char colour = "0123456789x "[random() % 12];
    char line[64];
    std::snprintf(line, sizeof line, "%03d %03d %c %c t%d\r\n", a, z, state, colour, i);
    quick += line;
    // Blank-padded, or with a sign: read_decimal's forms.
    std::snprintf(line, sizeof line,
                  random() % 2 ? "%3d %3d %c %c t%d\r\n" : "%+3d %+3d %c %c t%d\r\n", a, z, state,
                  colour, i);
    other += line;
  }
  ChartDir chart;
  Source source;
  source.data = quick;
  chart.write_source(source.build(), "quick");
  source.data = other;
  chart.write_source(source.build(), "other");
  ProgramResult quick_run = chart.run("quick");
  ProgramResult other_run = chart.run("other");
  EXPECT_EQ(quick_run.status, 0);
  EXPECT_EQ(quick_run.output, other_run.output);
  EXPECT_EQ(quick_run.status, other_run.status);
  EXPECT_EQ(chart.bin("quick"), chart.bin("other"));
  EXPECT_NE(chart.bin("quick"),
            default_fixed_regions() + empty_slots(kSmallCount) + std::string(kTrailer));
}

}  // namespace
}  // namespace chart_testing
