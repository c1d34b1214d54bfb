// The header pass: colour names, header, title and legend fields, the empty
// slot table and the unknown-colour path.
#include <gtest/gtest.h>

#include <cctype>

#include "chart_fixture.h"

namespace chart_testing {
namespace {

struct ColourCase {
  const char* line;  // the first colour line
  int code;
};
void PrintTo(const ColourCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class ColourNameTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourNameTest, GivesTheCodeOfTheFirstTableEntryFound) {
  ChartDir chart;
  Source source;
  source.colours[0] = GetParam().line;
  chart.write_source(source.build());
  ProgramResult result = chart.run();
  ASSERT_EQ(result.output, success_output(0));
  std::string bin = chart.bin();
  ASSERT_EQ(bin.size(), 309u + 3 * kSmallCount + 2);
  EXPECT_EQ(static_cast<unsigned char>(bin[165 + 15]), GetParam().code);
  // Only the colour byte is taken from the colour line.
  EXPECT_EQ(bin.substr(165, 15), default_fixed_regions().substr(165, 15));
}

INSTANTIATE_TEST_SUITE_P(
    Chart, ColourNameTest,
    ::testing::Values(ColourCase{"1 LIGHT ORANGE", 1}, ColourCase{"1 light orange", 1},
                      ColourCase{"1 Orange clair", 1}, ColourCase{"1 orange", 2},
                      ColourCase{"1 ORANGE", 2}, ColourCase{"1 yellow", 14},
                      ColourCase{"1 Jaune", 14}, ColourCase{"1 red", 13}, ColourCase{"1 rouge", 13},
                      ColourCase{"1 Rouge", 13}, ColourCase{"1 ROUGE", 13}, ColourCase{"1 Blue", 7},
                      ColourCase{"1 bleu", 7}, ColourCase{"1 GREEN LIGHT", 4},
                      ColourCase{"1 vert clair", 4}, ColourCase{"1 green", 10},
                      ColourCase{"1 vert", 10}, ColourCase{"1 GREEN  LIGHT", 10},
                      ColourCase{"1 GREENLIGHT", 10}, ColourCase{"1 LIGHT GREEN", 10},
                      ColourCase{"1 black", 12}, ColourCase{"1 noir", 12},
                      ColourCase{"1 white", 15}, ColourCase{"1 blanc", 15}, ColourCase{"1 rose", 8},
                      ColourCase{"1 PINK", 8},
                      // No word boundaries: a name inside a longer word counts.
                      ColourCase{"1 COLORED", 13}, ColourCase{"1 BLUEISH", 7},
                      // Search order, not position in the line, decides.
                      ColourCase{"1 BLUE AND RED", 13}, ColourCase{"1 vert et rouge", 13},
                      ColourCase{"1 pink or white", 15}),
    [](const auto& info) {
      std::string name = "Line_";
      for (char c : std::string(info.param.line))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// An unknown colour ends the run with its line in capitals, as the file has
// it: an escape sequence in it is shown, not acted on by the terminal; the
// line's own end stays. Nothing is written.
TEST(HeaderPassTest, UnknownColourEndsTheRunWithTheLineInCapitals) {
  struct Case {
    std::string line;  // the fifth colour line
    std::string shown;
  };
  const Case cases[] = {
      {"5 Purple", "5 PURPLE"},
      {"5 \x1b[2Jplum\x07", "5 ^[[2JPLUM^G"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ChartDir chart;
    Source source;
    source.colours[4] = c.line;
    chart.write_source(source.build());
    ProgramResult result = chart.run();
    const testing_support::LastLine why = testing_support::split_last_line(result.output);
    EXPECT_EQ(why.before,
              header_failure_output("\n\n" + c.shown + "\r\n => I don't know this color."));
    EXPECT_TRUE(why.line.starts_with("Line 12 of personal\\chart.cmp, colour line 5, "))
        << why.line;
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(chart.has_bin());
    EXPECT_EQ(chart.listing(),
              (std::vector<std::string>{"Refdata", "Refdata/Check.if1", "Refdata/Col2.if1",
                                        "Refdata/Fat.if1", "personal", "personal/chart.cmp"}));
  }
}

TEST(HeaderPassTest, HeaderFieldsTakeTheTextAfterTheDashUpToTheFirstCr) {
  ChartDir chart;
  Source source;
  source.header = {
      "-" + std::string("abcdefghijklmnopqrstuvwxyz0123"),  // 30 bytes: cut to 25
      "-ab\rcd",                                            // cut at the first CR
      "-",                                                  // empty field
      "-" + std::string(24, 'y'),                           // 24 bytes and a zero
      "-" + std::string(25, 'z'),                           // exactly 25: no zero
      "-lf only\n",                                         // no CR: the LF stays
  };
  chart.write_source(source.build());
  ASSERT_EQ(chart.run().status, 0);
  std::string bin = chart.bin();
  EXPECT_EQ(bin.substr(0, 25), "abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(bin.substr(25, 25), std::string("ab") + std::string(23, '\0'));
  EXPECT_EQ(bin.substr(50, 25), std::string(25, '\0'));
  EXPECT_EQ(bin.substr(75, 25), std::string(24, 'y') + '\0');
  EXPECT_EQ(bin.substr(100, 25), std::string(25, 'z'));
  EXPECT_EQ(bin.substr(125, 25), std::string("lf only\n") + std::string(17, '\0'));
}

TEST(HeaderPassTest, TitleFieldIsTheFirstFourteenBytesAndAZero) {
  struct Case {
    std::string title;
    std::string field;
  } cases[] = {
      {"Fourteen chars", std::string("Fourteen chars\0", 15)},
      {"Thirteen char", std::string("Thirteen char\r\0", 15)},
      {"A title that is much too long", std::string("A title that i\0", 15)},
      {"Ti", std::string("Ti\r\n") + std::string(11, '\0')},
  };
  for (const Case& c : cases) {
    ChartDir chart;
    Source source;
    source.title = c.title;
    chart.write_source(source.build());
    ASSERT_EQ(chart.run().status, 0) << c.title;
    EXPECT_EQ(chart.bin().substr(150, 15), c.field) << c.title;
  }
}

TEST(HeaderPassTest, LegendTextsFromColumnTwoWithTheirLineEnds) {
  ChartDir chart;
  Source source;
  source.texts[0] = "1 twelve bytes";                  // 12 bytes, CR, LF
  source.texts[1] = "2 eleven byte";                   // 11 bytes, CR, LF, zero
  source.texts[2] = "3 thirteen byte";                 // 13 bytes, CR
  source.texts[3] = "4 twenty bytes of text!";         // cut to 14
  source.texts[4] = "AB5 whatever is in columns 0-1";  // the digit is anywhere
  chart.write_source(source.build());
  ASSERT_EQ(chart.run().status, 0);
  std::string bin = chart.bin();
  auto entry = [&](int k) { return bin.substr(165 + 16 * static_cast<std::size_t>(k - 1), 16); };
  EXPECT_EQ(entry(1), std::string("twelve bytes\r\n\0\x0D", 16));
  EXPECT_EQ(entry(2), std::string("eleven byte\r\n\0\0\x07", 16));
  EXPECT_EQ(entry(3), std::string("thirteen byte\r\0\x0A", 16));
  EXPECT_EQ(entry(4), std::string("twenty bytes o\0\x0E", 16));
  EXPECT_EQ(entry(5), std::string("5 whatever is \0\x02", 16));
  EXPECT_EQ(entry(9), std::string("nine\r\n", 6) + std::string(9, '\0') + "\x04");
}

TEST(HeaderPassTest, OneEmptySlotPerCompleteRecordOfCol2) {
  for (std::size_t size : {9u, 20u, 27u}) {
    ChartDir chart;
    chart.write_tables({std::string(size, '\x01'), fat_of({0, 0})});
    chart.write_source(Source().build());
    ASSERT_EQ(chart.run().output, success_output(0)) << size;
    EXPECT_EQ(chart.bin(), default_fixed_regions() + empty_slots(size / 9) + std::string(kTrailer))
        << size;
  }
}

}  // namespace
}  // namespace chart_testing
