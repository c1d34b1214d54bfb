// The format test of the chart source's fixed block: which lines count, the
// messages and their line numbers.
#include <gtest/gtest.h>

#include "chart_fixture.h"

namespace chart_testing {
namespace {

const std::string kHeaderMessage =
    " => I should have found a line starting with '-'\nand a text in it (or nothing). There must "
    "be 6 lines like this \n(See documentation for more informations).";
const std::string kLayoutMessage =
    "The file doesn't correspond to the format needed...  Please see MANUAL.";

std::string header_error(int line) {
  return "Error in line " + std::to_string(line) + kHeaderMessage;
}

Source with_header(std::vector<std::string> header) {
  Source source;
  source.header = std::move(header);
  return source;
}

struct LayoutCase {
  const char* name;
  std::string source;
  std::string message;
};
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class LayoutFailureTest : public ::testing::TestWithParam<LayoutCase> {};

// The message names the line; the line after it, which says why, names it
// again (its words: line_hint_test.cpp).
TEST_P(LayoutFailureTest, NamesTheOffendingLine) {
  ChartDir chart;
  chart.write_source(GetParam().source);
  ProgramResult result = chart.run();
  const testing_support::LastLine why = testing_support::split_last_line(result.output);
  EXPECT_EQ(why.before, layout_failure_output(GetParam().message));
  const std::string& message = GetParam().message;
  const std::string named =
      message.starts_with("Error in line ")
          ? "Line " + message.substr(14, message.find(' ', 14) - 14) + " of personal\\chart.cmp "
          : "personal\\chart.cmp ends after ";
  EXPECT_TRUE(why.line.starts_with(named)) << why.line;
  EXPECT_EQ(result.status, 1);
  EXPECT_FALSE(chart.has_bin());
}

std::vector<LayoutCase> layout_cases() {
  std::vector<LayoutCase> cases;
  Source source;

  cases.push_back({"CommentLinesBeforeHeaderAreCounted",
                   "*one\r\n*two\r\n*three\r\nno dash\r\n" + source.build(), header_error(4)});
  // An empty line, a bare CR LF, a lone LF and a comment are skipped but counted.
  cases.push_back({"SkippedLinesBetweenHeaderLinesAreCounted",
                   "-a\r\n\r\n\n*x\r\n-b\r\n\r\n-c\r\n x\r\n", header_error(8)});
  cases.push_back({"BlankBeforeStarIsAnOrdinaryLine", " * not a comment\r\n" + source.build(),
                   header_error(1)});
  // With LF line ends "-" is two bytes long and skipped; "ab" becomes the
  // first header line.
  cases.push_back({"DashWithLoneLfIsAShortLine", "-\nab\n", header_error(2)});
  // 300 bytes: a first piece of 198 bytes that begins with "-", and a second
  // of 102 that does not.
  cases.push_back({"LongLineCountsOncePerPiece",
                   with_header({"-" + std::string(297, 'x'), "-", "-", "-", "-", "-"}).build(),
                   header_error(2)});
  cases.push_back({"ColourLineWithoutItsDigit",
                   [] {
                     Source s;
                     s.colours[4] = "FIVE RED";
                     return s.build();
                   }(),
                   "Error in line 12 => I should have found: 5 'any color'"});
  cases.push_back({"ColourLineWithAnotherDigit",
                   [] {
                     Source s;
                     s.colours[0] = "2 RED";
                     return s.build();
                   }(),
                   "Error in line 8 => I should have found: 1 'any color'"});
  cases.push_back({"LegendTextLineWithoutItsDigit",
                   [] {
                     Source s;
                     s.texts[8] = "the last one";
                     return "*\r\n" + s.build();
                   }(),
                   "Error in line 26 => I should have found: 9 'any text'"});
  cases.push_back({"EmptySource", "", kLayoutMessage});
  cases.push_back({"EndsAmongTheHeaderLines", "-a\r\n-b\r\n-c\r\n", kLayoutMessage});
  cases.push_back({"OnlyTwentyFourAcceptedLines",
                   [] {
                     Source s;
                     std::string block = s.build();
                     return block.substr(0, block.size() - (s.texts[8].size() + 2)) + "\r\n*\r\n";
                   }(),
                   kLayoutMessage});
  // Line numbers are true counts, not 16-bit ones.
  std::string many_comments;
  for (int i = 0; i < 70000; ++i) many_comments += "*\r\n";
  cases.push_back({"LineNumbersDoNotWrap", many_comments + "x-\r\n", header_error(70001)});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Chart, LayoutFailureTest, ::testing::ValuesIn(layout_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Sources that pass the test; the chart file shows how their lines were read.
TEST(LayoutTest, DigitAnywhereInTheLinePasses) {
  ChartDir chart;
  Source source;
  source.colours[0] = "12 RED";
  source.colours[1] = "12 RED";
  source.texts[3] = "x4";  // text from column 2: empty but for the line end
  chart.write_source(source.build());
  ProgramResult result = chart.run();
  EXPECT_EQ(result.output, success_output(0));
  std::string bin = chart.bin();
  ASSERT_EQ(bin.size(), 309u + 3 * kSmallCount + 2);
  EXPECT_EQ(bin[165 + 15], 13);
  EXPECT_EQ(bin[165 + 16 + 15], 13);
  EXPECT_EQ(bin.substr(165 + 48, 16), std::string("\r\n", 2) + std::string(13, '\0') + "\x0E");
}

TEST(LayoutTest, SeventhDashLineIsTheTitle) {
  ChartDir chart;
  Source source = with_header({"-1", "-2", "-3", "-4", "-5", "-6"});
  source.title = "-7 the title";
  chart.write_source(source.build());
  ASSERT_EQ(chart.run().status, 0);
  EXPECT_EQ(chart.bin().substr(150, 15), std::string("-7 the title\r\n\0", 15));
}

TEST(LayoutTest, SkippedLinesAnywhereAndLastLineWithoutLineEnd) {
  ChartDir chart;
  Source source;
  std::string bytes = "\r\n*\r\n";
  for (std::size_t r = 0; r < 6; ++r)
    bytes += source.header[r] + "\r\n\n*" + std::to_string(r) + "\r\n";
  bytes += source.title + "\r\n";
  for (const std::string& line : source.colours) bytes += line + "\r\n\r\n";
  for (const std::string& line : source.texts) bytes += "*" + line + "\r\n" + line + "\r\n";
  bytes += "004 002 0 3 last";  // a data line without any line end
  chart.write_source(bytes);
  ProgramResult result = chart.run();
  EXPECT_EQ(result.output, success_output(1));
  std::string bin = chart.bin();
  EXPECT_EQ(bin.substr(0, 309), default_fixed_regions());
  EXPECT_EQ(slot_bytes(bin, 5), slot(309 + 3 * kSmallCount, 3));
  EXPECT_EQ(text_at(bin, 309 + 3 * kSmallCount), "last\r\n");
}

}  // namespace
}  // namespace chart_testing
