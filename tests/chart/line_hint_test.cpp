// The line that says why a line is wrong, after the DOS program's message
// that names it: one case for every rule of a personal file's lines and
// every check of a chart source's fixed block, each a run of the built
// OKAPIX, the legacy lines kept byte for byte above the new one.
#include <gtest/gtest.h>

#include "chart_fixture.h"

namespace chart_testing {
namespace {

// Runs OKAPIX on one bad input per case and compares everything it prints with the expected text.
// A HintCase holds the bytes of the file, the place where the run has to end, the legacy message
// and the explaining line after it. The place decides which file the test writes and which output
// is expected above the two messages. hint_cases() puts the cases together from shared pieces of
// sentence, so a change of wording in OKAPIX is mostly followed in one string here.
enum class Ends { kInTheScan, kInTheFormatTest, kInTheHeaderPass };

struct HintCase {
  // Becomes the last part of the test's name, so it has to be unique in the table and made of
  // letters, digits or underscores only.
  const char* name;
  Ends ends;
  // Written as it stands, with no line end added; it may hold zero bytes, so such a literal needs
  // its length given.
  std::string bytes;    // of personal\chart.per, or of personal\chart.cmp
  // Carries its own leading line feeds where there are some, but not the one that ends it: the
  // test puts that between message and why.
  std::string message;  // the DOS program's, as it printed it
  std::string why;
};
// Makes GoogleTest show a case by its name instead of dumping the bytes of the struct.
void PrintTo(const HintCase& c, std::ostream* out) { *out << c.name; }

class LineHintTest : public ::testing::TestWithParam<HintCase> {};

TEST_P(LineHintTest, FollowsTheMessageOfTheLine) {
  const HintCase& c = GetParam();
  ChartDir chart;
  std::string expected;
  const std::string lines = c.message + "\n" + c.why;
  // There is no default, so a compiler that warns about switches can point out a new enumerator
  // without a case. Without one, expected would stay empty.
  switch (c.ends) {
    case Ends::kInTheScan:
      chart.dir.write("personal/chart.per", c.bytes);
      // The scan has no helper for its output here, so its banner is spelled out, with the line
      // feed that ends the explaining line.
      expected = "OKAPIX, VERSION 2.0\n\nSCANNING FILE...\n" + lines + "\n";
      break;
    case Ends::kInTheFormatTest:
      chart.write_source(c.bytes);
      expected = layout_failure_output(lines);
      break;
    case Ends::kInTheHeaderPass:
      chart.write_source(c.bytes);
      expected = header_failure_output(lines);
      break;
  }
  const ProgramResult result = chart.run();
  // The whole output is compared, so a further message before or after the two lines fails the
  // case as well.
  EXPECT_EQ(result.output, expected);
  EXPECT_EQ(result.status, 1);
}

// A personal file whose second line is line.
std::string second(const std::string& line) { return "$(1 H)\r\n" + line; }

std::vector<HintCase> hint_cases() {
  const std::string file = " of personal\\chart.per ";
  // Follows the length that was found. Both limits count CR LF, and the cases sit one byte above
  // them: 91 + 2 = 93 against 92, and 4 + 65 + 2 = 71 against 70.
  const std::string limits =
      ": a line that begins with \"$T(\" may be 70 bytes long at most, any other 92 (68 and 90 "
      "characters before CR LF).";
  // Begins with the quote that closes the marker, so a case ends its own part with the bare "$("
  // or "$T(" that the message is to name.
  const std::string paren =
      "\" but no \")\": the closing parenthesis is missing (a line with \"$(\" or \"$T(\" needs "
      "one, as in \"$(60 Co) Cobalt-60\").";
  const std::string symbols =
      ", which is no element symbol: TABULON knows the elements from H "
      "to Mt, and writes lawrencium Lw.";
  // This and the next string stop before the line number, which each case appends. The plain
  // "ERREUR IN LINE" of other cases has no line feed in front.
  const std::string too_long = "\nLINE TOO LONG, ERREUR IN LINE ";
  const std::string unknown = "\nUNKNOWN SYMBOL, ERREUR IN LINE ";
  const std::string skipped = "; lines that begin with \"*\" and lines of 2 bytes or fewer";
  Source colour_five;
  colour_five.colours[4] = "FIVE RED";
  Source legend_nine;
  legend_nine.texts[8] = "the last one";
  Source mauve;
  mauve.colours[4] = "5 mauve";
  const std::string header_message =
      " => I should have found a line starting with '-'\nand a text in it (or nothing). There must "
      "be 6 lines like this \n(See documentation for more informations).";
  // Names no line, since the file ended too early; the explaining line gives the count reached
  // instead. For "-a", "-b", an empty line, "-c" and "*" that is 3, as the empty line and the
  // comment don't count.
  const std::string layout_message =
      "The file doesn't correspond to the format needed...  Please see MANUAL.";
  // Literals with a zero byte give their length, or the string would end at it: "$(12 C\0)
  // carbon\r\n" is 17 bytes, its zero the 7th. Bytes behind a zero still count towards the length:
  // 95 + 1 + 2 + 2 = 100. The line of 502 bytes is reported as "298 bytes long or more", not by
  // its true length.
  return {
      // A line with "$(" or "$T(" needs a ")".
      {"NoClosingParenthesis", Ends::kInTheScan, second("$(60 Co bad\r\n"), "ERREUR IN LINE 2",
       "Line 2" + file + "holds \"$(" + paren},
      {"TextMarkerWithoutParenthesis", Ends::kInTheScan, "$T(title\r\n", "ERREUR IN LINE 1",
       "Line 1" + file + "holds \"$T(" + paren},
      {"TextMarkerLaterInTheLine", Ends::kInTheScan, second("see $T(x\r\n"), "ERREUR IN LINE 2",
       "Line 2" + file + "holds \"$T(" + paren},
      // A zero byte ends what the rules see of a line: named where the
      // bytes behind it would have made the line another.
      {"ParenthesisBehindAZeroByte", Ends::kInTheScan,
       second(std::string("$(12 C\0) carbon\r\n", 17)), "ERREUR IN LINE 2",
       "Line 2" + file +
           "holds a zero byte, its byte 7, and OKAPIX reads a line only up to one: what stands "
           "before it breaks the rules of a line with \"$(\" or \"$T(\"."},
      {"NoParenthesisOnEitherSideOfAZeroByte", Ends::kInTheScan,
       second(std::string("$(12 C\0 carbon\r\n", 16)), "ERREUR IN LINE 2",
       "Line 2" + file + "holds \"$(" + paren},
      // The length of a line, its line end included.
      {"LineOf93Bytes", Ends::kInTheScan, second(std::string(91, 'x') + "\r\n"), too_long + "2",
       "Line 2" + file + "is 93 bytes long with its line end" + limits},
      {"TextMarkerLineOf71Bytes", Ends::kInTheScan, second("$T()" + std::string(65, 'x') + "\r\n"),
       too_long + "2", "Line 2" + file + "is 71 bytes long with its line end" + limits},
      {"BytesBehindAZeroByteCount", Ends::kInTheScan,
       second(std::string(95, 'x') + '\0' + "yy\r\n"), too_long + "2",
       "Line 2" + file + "is 100 bytes long with its line end" + limits},
      {"LineLongerThanARead", Ends::kInTheScan, second(std::string(500, 'x') + "\r\n"),
       too_long + "2", "Line 2" + file + "is 298 bytes long or more" + limits},
      // The symbol of an entry's header line.
      {"NoSymbol", Ends::kInTheScan, second("$(12 )\r\n"), unknown + "2",
       "Line 2" + file +
           "names no element after its mass number: an entry begins with the mass number, one "
           "blank, the symbol and \")\", as in \"$(60 Co)\"."},
      {"NoElementSymbol", Ends::kInTheScan, second("$(12 Qq) text\r\n"), unknown + "2",
       "Line 2" + file + "names \"Qq\"" + symbols},
      {"AWordForASymbol", Ends::kInTheScan, second("$(12 carbon)\r\n"), unknown + "2",
       "Line 2" + file + "names \"carbon\"" + symbols},
      {"ElementPastMeitnerium", Ends::kInTheScan, second("$(270 Ds)\r\n"), unknown + "2",
       "Line 2" + file +
           "names Ds, element 110: TABULON knows the elements up to meitnerium (Mt, 109)."},
      {"TheLastElement", Ends::kInTheScan, second("$(294 og)\r\n"), unknown + "2",
       "Line 2" + file +
           "names og, element 118: TABULON knows the elements up to meitnerium (Mt, 109)."},
      {"LawrenciumAsLr", Ends::kInTheScan, second("$(262 Lr)\r\n"), unknown + "2",
       "Line 2" + file + "names Lr: TABULON writes lawrencium Lw, as in \"$(262 Lw)\"."},
      {"SymbolWithoutItsBlank", Ends::kInTheScan, second("$(12C)\r\n"), unknown + "2",
       "Line 2" + file +
           "names C, but not as OKAPIX reads it: one blank after the mass number, then the "
           "symbol, then \")\" right after it, as in \"$(60 Co)\"."},
      {"SymbolWithoutItsParenthesis", Ends::kInTheScan, second("$(60 Co-60) cobalt\r\n"),
       unknown + "2",
       "Line 2" + file +
           "names Co, but not as OKAPIX reads it: one blank after the mass number, then the "
           "symbol, then \")\" right after it, as in \"$(60 Co)\"."},
      // The mass number, from 1 to 299.
      {"NoMassNumber", Ends::kInTheScan, second("$( C)\r\n"), "ERREUR IN LINE 2",
       "Line 2" + file + "holds no mass number after \"$(\": an entry begins like \"$(60 Co)\"."},
      {"MassNumberZero", Ends::kInTheScan, second("$(0 C)\r\n"), "ERREUR IN LINE 2",
       "Line 2" + file + "gives the mass number 0: a mass number is 1 at least."},
      {"NegativeMassNumber", Ends::kInTheScan, second("$(-12 C)\r\n"), "ERREUR IN LINE 2",
       "Line 2" + file + "gives the mass number -12: a mass number is 1 at least."},
      {"MassNumber300", Ends::kInTheScan, second("$(300 U)\r\n"), "ERREUR IN LINE 2",
       "Line 2" + file +
           "gives the mass number 300, past 299, the last one that an index file holds."},
      {"MassNumberAsWritten", Ends::kInTheScan, second("$(99999999999999999999 C)\r\n"),
       "ERREUR IN LINE 2",
       "Line 2" + file +
           "gives the mass number 99999999999999999999, past 299, the last one that an index "
           "file holds."},
      // The fixed block of a chart source, its lines counted without the
      // skipped ones.
      {"HeaderLineAfterComments", Ends::kInTheFormatTest,
       "*one\r\n*two\r\n*three\r\nno dash\r\n" + Source().build(),
       "Error in line 4" + header_message,
       "Line 4 of personal\\chart.cmp stands where header line 1 of 6 should be, and does not "
       "begin with \"-\"" +
           skipped + " (\"-\" and a lone LF among them) are skipped."},
      {"DashWithALoneLfIsSkipped", Ends::kInTheFormatTest, "-\nab\n",
       "Error in line 2" + header_message,
       "Line 2 of personal\\chart.cmp stands where header line 1 of 6 should be, and does not "
       "begin with \"-\"" +
           skipped + " (\"-\" and a lone LF among them) are skipped."},
      {"ColourLineWithoutItsDigit", Ends::kInTheFormatTest, colour_five.build(),
       "Error in line 12 => I should have found: 5 'any color'",
       "Line 12 of personal\\chart.cmp stands where colour line 5 of 9 should be, after the 6 "
       "header lines and the title, and holds no digit 5" +
           skipped + " are skipped."},
      {"LegendLineWithoutItsDigit", Ends::kInTheFormatTest, "*\r\n" + legend_nine.build(),
       "Error in line 26 => I should have found: 9 'any text'",
       "Line 26 of personal\\chart.cmp stands where legend line 9 of 9 should be, after the "
       "colour lines, and holds no digit 9" +
           skipped + " are skipped."},
      {"EmptySource", Ends::kInTheFormatTest, "", layout_message,
       "personal\\chart.cmp ends after 0 of the 25 lines of its fixed block (6 header lines, a "
       "title, 9 colour lines, 9 legend lines)" +
           skipped + " are skipped."},
      {"SourceEndsAmongTheHeaderLines", Ends::kInTheFormatTest, "-a\r\n-b\r\n\r\n-c\r\n*\r\n",
       layout_message,
       "personal\\chart.cmp ends after 3 of the 25 lines of its fixed block (6 header lines, a "
       "title, 9 colour lines, 9 legend lines)" +
           skipped + " are skipped."},
      {"UnknownColour", Ends::kInTheHeaderPass, mauve.build(),
       "\n\n5 MAUVE\r\n => I don't know this color.",
       "Line 12 of personal\\chart.cmp, colour line 5, names none of the colours, which are "
       "LIGHT ORANGE or ORANGE CLAIR, ORANGE, YELLOW or JAUNE, RED or ROUGE, BLUE or BLEU, GREEN "
       "LIGHT or VERT CLAIR, GREEN or VERT, BLACK or NOIR, WHITE or BLANC, ROSE or PINK, in any "
       "letter case."},
  };
}

// Names each test after its case, as in
// Okapix/LineHintTest.FollowsTheMessageOfTheLine/MassNumber300, so that one rule can be run alone
// with a filter.
INSTANTIATE_TEST_SUITE_P(Okapix, LineHintTest, ::testing::ValuesIn(hint_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chart_testing
