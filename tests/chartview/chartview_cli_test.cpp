// The command line of the built chartview: what it refuses and with which
// message, its usage and help, DOS paths, and how the picture is written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"
#include "viewer_fixtures.h"
#include "viewer_run.h"

namespace {

using testing_support::ProgramResult;
using testing_support::run_program;
using testing_support::TempDataDir;
using viewer_testing::ChartBytes;
using viewer_testing::chartview;
using viewer_testing::State;
using viewer_testing::ViewerRun;

// The lines that tell where to start when a folder is missing.
std::string no_folder(const std::string& folder) {
  // Two lines, the second already ended, so callers append the result right after the ERROR line's
  // own newline and add none of their own.
  return "There is no folder " + folder +
         " here: start chartview in TABULON's data\n"
         "directory, the one that holds personal, Refdata and IFILES.\n";
}

// The position in this list is the slot number in a chart file: slot 1 is {2, 2, 0}, which the
// messages below call "Z 2, N 2, state 0". The count fixes the offsets as well: a slot takes 3
// bytes, so three of them fill 309 to 317 and the text area begins at 318. Adding a state here
// moves every offset written out in the refusals.
const std::vector<State> kThree = {{1, 0, 0}, {2, 2, 0}, {2, 2, 1}};

// A good chart file for kThree: slot 0 and slot 2 assigned. Text area from
// offset 318: "stable\r\n" at 318, "1 us\r\n" at 326; trailer at 332.
ChartBytes good_chart() {
  // The count must agree with kThree, because the program compares the chart's length with the
  // number of states in the reference table.
  ChartBytes chart(3);
  // The nine entries get a colour code inside the palette's 0-15, so a legend is refused only
  // where a case spoils it on purpose.
  for (int k = 1; k <= 9; ++k) chart.legend(k, "entry", 12);
  // The order of the two assignments decides where the texts lie: "stable" with CR LF takes 8
  // bytes from 318, "1 us" takes 6 from 326. Slot 1 stays empty so that the refusal cases can
  // point it wherever they need.
  chart.assign(0, 1, "stable");
  chart.assign(2, 8, "1 us");
  return chart;
}

// Takes the bytes by value, so the caller's string stays good and can be used again in the same
// expression. The offset must lie inside the string, since operator[] does not check it.
std::string with_byte(std::string bytes, std::size_t offset, char value) {
  bytes[offset] = value;
  return bytes;
}

// Zero times gives the empty string.
std::string repeat(const std::string& unit, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

// One row of the table of refused inputs: what to change in an otherwise good data directory, how
// to call chartview, and the message that must follow. Two tests walk the table, one for the
// default picture and one for --html and --svg, so a new row with the arguments {"x"} is tried in
// three kinds of output.
struct Refusal {
  // Shown by SCOPED_TRACE when a check fails, to tell which row it was.
  const char* what;
  std::vector<std::string> arguments;
  // Files to write (relative path, bytes); the rest of the data directory
  // holds the good chart and reference table.
  std::vector<std::pair<std::string, std::string>> files;
  // Removed after the files are written; a folder may be named too and goes with all it holds.
  std::vector<std::string> missing;  // files to leave out
  // The whole ERROR line without its newline. The hint about a missing folder is not part of it,
  // the tests allow for that themselves.
  std::string message;
};

// Builds the spoiled files first and then the table. Each spoiled chart starts from a fresh
// good_chart() and carries one fault, so that the expected message can come from that fault alone.
// Most of them redirect slot 1, the one the good chart leaves empty.
std::vector<Refusal> refusals() {
  const std::string col2 = viewer_testing::col2_bytes(kThree);
  const std::string chart = good_chart().bytes();
  ChartBytes slot_table_pointer = good_chart();
  // Offset 309 is the first byte of the slot table, inside the file but in front of the text area.
  slot_table_pointer.raw_slot(1, 309, 3);
  ChartBytes trailer_pointer = good_chart();
  // The good text area ends at 331, so 332 is the first offset past it: the tightest case for the
  // upper bound.
  trailer_pointer.raw_slot(1, 332, 3);
  ChartBytes beyond = good_chart();
  // 0xFFF0 is 65520, far behind the end of a file of 334 bytes.
  beyond.raw_slot(1, 0xFFF0, 3);
  ChartBytes fifteen = good_chart();
  // Appended text begins where the good text area ended, at 332. Slot 1 therefore points into the
  // text area now, and the refusal must come from the record itself: 15 characters, one more than
  // the 14 allowed.
  fifteen.append_text_area("123456789012345\r\n");
  fifteen.raw_slot(1, 332, 3);
  ChartBytes bare_line_end = good_chart();
  // The line end is there but no character before it, one fewer than the least allowed.
  bare_line_end.append_text_area("\r\n");
  bare_line_end.raw_slot(1, 332, 3);
  ChartBytes lf_only = good_chart();
  // Two LF stand where CR LF belongs, so the record has the right length but not the right ending.
  lf_only.append_text_area("abc\n\n");
  lf_only.raw_slot(1, 332, 3);
  ChartBytes zero_inside = good_chart();
  // The length 6 is given because a string made from the bare literal would stop at the zero byte
  // and hold only "ab".
  zero_inside.append_text_area(std::string("ab\0c\r\n", 6));
  zero_inside.raw_slot(1, 332, 3);
  ChartBytes into_trailer = good_chart();  // CR LF would need the trailer's first byte
  into_trailer.append_text_area("abc\r");
  into_trailer.raw_slot(1, 332, 3);
  ChartBytes entry_zero = good_chart();
  // Offset 318 is the good text "stable", so only the entry number is wrong here; 0 and 10 are the
  // nearest values outside 1-9.
  entry_zero.raw_slot(1, 318, 0);
  ChartBytes entry_ten = good_chart();
  entry_ten.raw_slot(1, 318, 10);
  ChartBytes empty_but_entry = good_chart();  // FA FF with another entry is no empty slot
  empty_but_entry.raw_slot(1, 0xFFFA, 3);
  ChartBytes colour = good_chart();
  // One above the highest colour code. No slot uses entry 4, so this shows that the legend is
  // checked whether or not an entry is in use.
  colour.legend(4, "too bright", 16);

  // A record of 135 bytes with no pixel set; the cursor cases are made from it by cutting, joining
  // or changing bytes.
  const std::string cursor = viewer_testing::cursor_record({});
  viewer_testing::CursorPixels bottom_right{};
  // Sets the last pixel a cursor may have, in row 14 and column 14, so that the bit added below is
  // the very next one and the only one out of bounds.
  bottom_right[14][14] = 15;
  std::string sixteenth = viewer_testing::cursor_record(bottom_right);
  // The offset is 4 bytes of size words, 14 rows of 8 bytes, then 3: byte 119. A row is four
  // planes of two bytes, so byte 3 of the row is the second byte of the second plane. The message
  // counts rows from 0 and planes from 1.
  sixteenth[4 + 8 * 14 + 3] |= 1;  // plane 2 of row 14, bit 0 of its second byte

  // Lengths sit one step past a limit: 319 bytes against 320, which is the text area's start at
  // 318 plus a trailer of 2. Eight more states need 8 * 3 bytes more, 344, while the good chart
  // has 334. The height word 270 is 14 with its high byte, at offset 3, set to 1: 256 + 14. The
  // bad record behind 1016 good ones starts at 1016 * 135 = 137160 and is counted as cursor 1017.
  return {
      {"chart file missing", {"absent"}, {}, {}, "ERROR: personal\\absent.bin: file not found"},
      {"reference table missing",
       {"x"},
       {},
       {"Refdata/Col2.if1"},
       "ERROR: Refdata\\Col2.if1: file not found"},
      {"no Refdata directory", {"x"}, {}, {"Refdata"}, "ERROR: Refdata\\Col2.if1: file not found"},
      {"cursor file missing", {"--cursors"}, {}, {}, "ERROR: IFILES\\cursor.if0: file not found"},
      {"chart one byte short",
       {"x"},
       {{"personal/x.bin", std::string(319, '\0')}},
       {},
       "ERROR: personal\\x.bin: 319 bytes are too few for the 3 nuclide states of "
       "Refdata\\Col2.if1: its chart file has at least 320 bytes"},
      {"chart of an older, smaller table",
       {"x"},
       {{"Refdata/Col2.if1", col2 + viewer_testing::col2_bytes({{3, 3, 0},
                                                                {3, 4, 0},
                                                                {3, 5, 0},
                                                                {3, 6, 0},
                                                                {3, 7, 0},
                                                                {3, 8, 0},
                                                                {3, 9, 0},
                                                                {4, 4, 0}})}},
       {},
       "ERROR: personal\\x.bin: 334 bytes are too few for the 11 nuclide states of "
       "Refdata\\Col2.if1: its chart file has at least 344 bytes"},
      {"chart too long",
       {"x"},
       {{"personal/x.bin", chart + std::string(65554 - 334, ' ')}},
       {},
       "ERROR: personal\\x.bin: 65554 bytes are more than a chart file holds (65553 at most)"},
      {"reference table without a record",
       {"x"},
       {{"Refdata/Col2.if1", std::string(8, '\1')}},
       {},
       "ERROR: Refdata\\Col2.if1: no nuclide state: it holds no whole record of 9 bytes"},
      {"reference table too long",
       {"x"},
       {{"Refdata/Col2.if1", std::string(9 * 21743, '\1')}},
       {},
       "ERROR: Refdata\\Col2.if1: 21743 nuclide states are more than a chart file holds (21742 "
       "at most)"},
      {"slot into the slot table",
       {"x"},
       {{"personal/x.bin", slot_table_pointer.bytes()}},
       {},
       "ERROR: personal\\x.bin: slot 1 (Z 2, N 2, state 0) points at offset 309, outside the "
       "text area (offsets 318 to 331)"},
      {"slot at the trailer",
       {"x"},
       {{"personal/x.bin", trailer_pointer.bytes()}},
       {},
       "ERROR: personal\\x.bin: slot 1 (Z 2, N 2, state 0) points at offset 332, outside the "
       "text area (offsets 318 to 331)"},
      {"slot beyond the file",
       {"x"},
       {{"personal/x.bin", beyond.bytes()}},
       {},
       "ERROR: personal\\x.bin: slot 1 (Z 2, N 2, state 0) points at offset 65520, outside the "
       "text area (offsets 318 to 331)"},
      {"text of 15 characters",
       {"x"},
       {{"personal/x.bin", fifteen.bytes()}},
       {},
       "ERROR: personal\\x.bin: slot 1 (Z 2, N 2, state 0) points at offset 332, where no text "
       "record of 1-14 characters ended by CR LF begins"},
      {"text of no character",
       {"x"},
       {{"personal/x.bin", bare_line_end.bytes()}},
       {},
       "ERROR: personal\\x.bin: slot 1 (Z 2, N 2, state 0) points at offset 332, where no text "
       "record of 1-14 characters ended by CR LF begins"},
      {"LF without CR",
       {"x"},
       {{"personal/x.bin", lf_only.bytes()}},
       {},
       "ERROR: personal\\x.bin: slot 1 (Z 2, N 2, state 0) points at offset 332, where no text "
       "record of 1-14 characters ended by CR LF begins"},
      {"zero byte in the text",
       {"x"},
       {{"personal/x.bin", zero_inside.bytes()}},
       {},
       "ERROR: personal\\x.bin: slot 1 (Z 2, N 2, state 0) points at offset 332, where no text "
       "record of 1-14 characters ended by CR LF begins"},
      {"text running into the trailer",
       {"x"},
       {{"personal/x.bin", into_trailer.bytes()}},
       {},
       "ERROR: personal\\x.bin: slot 1 (Z 2, N 2, state 0) points at offset 332, where no text "
       "record of 1-14 characters ended by CR LF begins"},
      {"legend entry 0",
       {"x"},
       {{"personal/x.bin", entry_zero.bytes()}},
       {},
       "ERROR: personal\\x.bin: slot 1 (Z 2, N 2, state 0) has the legend entry 0, not 1-9"},
      {"legend entry 10",
       {"x"},
       {{"personal/x.bin", entry_ten.bytes()}},
       {},
       "ERROR: personal\\x.bin: slot 1 (Z 2, N 2, state 0) has the legend entry 10, not 1-9"},
      {"empty position with entry 3",
       {"x"},
       {{"personal/x.bin", empty_but_entry.bytes()}},
       {},
       "ERROR: personal\\x.bin: slot 1 (Z 2, N 2, state 0) points at offset 65530, outside the "
       "text area (offsets 318 to 331)"},
      {"colour code 16",
       {"x"},
       {{"personal/x.bin", colour.bytes()}},
       {},
       "ERROR: personal\\x.bin: legend entry 4 has the colour code 16, not one of the palette's "
       "0-15"},
      {"cursor file one byte short",
       {"--cursors"},
       {{"IFILES/cursor.if0", cursor.substr(1)}},
       {},
       "ERROR: IFILES\\cursor.if0: 134 bytes are not a whole number of 135-byte cursor records"},
      {"cursor file one byte long",
       {"--cursors"},
       {{"IFILES/cursor.if0", cursor + cursor + "x"}},
       {},
       "ERROR: IFILES\\cursor.if0: 271 bytes are not a whole number of 135-byte cursor records"},
      {"width word 15",
       {"--cursors"},
       {{"IFILES/cursor.if0", cursor + with_byte(cursor, 0, 15)}},
       {},
       "ERROR: IFILES\\cursor.if0: cursor 2 (at offset 135) has the size words 15, 14, not 14, 14 "
       "(15 x 15 pixels)"},
      {"height word 270",
       {"--cursors"},
       {{"IFILES/cursor.if0", with_byte(cursor, 3, 1)}},
       {},
       "ERROR: IFILES\\cursor.if0: cursor 1 (at offset 0) has the size words 14, 270, not 14, 14 "
       "(15 x 15 pixels)"},
      {"a sixteenth pixel",
       {"--cursors"},
       {{"IFILES/cursor.if0", cursor + sixteenth}},
       {},
       "ERROR: IFILES\\cursor.if0: cursor 2 (at offset 135), row 14, plane 2 sets a sixteenth "
       "pixel (a cursor is 15 wide)"},
      // Found while the sheet is being written, rows of cursors after the
      // first: the partly written picture goes.
      {"a bad record after a thousand good ones",
       {"--cursors"},
       {{"IFILES/cursor.if0", repeat(cursor, 1016) + with_byte(cursor, 0, 15)}},
       {},
       "ERROR: IFILES\\cursor.if0: cursor 1017 (at offset 137160) has the size words 15, 14, not "
       "14, 14 (15 x 15 pixels)"},
  };
}

// Runs each row in a data directory of its own and compares the message exactly. Refused input
// ends with status 1; status 2 is kept for a bad command line.
TEST(Refusals, EachNamesItsFileAndWhatIsWrongAndWritesNoPicture) {
  for (const Refusal& refusal : refusals()) {
    SCOPED_TRACE(refusal.what);
    TempDataDir dir;
    dir.write("Refdata/Col2.if1", viewer_testing::col2_bytes(kThree));
    dir.write("personal/x.bin", good_chart().bytes());
    // The folder exists even where cursor.if0 does not, so the row "cursor file missing" expects
    // its ERROR line without the hint about a missing folder.
    dir.make_dir("IFILES");
    // Must follow the good files, because a row replaces them by writing to the same path.
    for (const auto& [path, bytes] : refusal.files) dir.write(path, bytes);
    for (const std::string& path : refusal.missing) std::filesystem::remove_all(dir.path() / path);
    // An older picture stays as it was.
    dir.write("personal/x.png", "older picture");
    // The older sheet lets the row with 1016 good records show that a picture given up halfway
    // does not replace what was there.
    dir.write("IFILES/cursor.png", "older sheet");
    // Taken after the last write and before the run, so a leftover temporary file would show as a
    // difference. The list holds names only, which is why the contents of the two older pictures
    // are read separately below.
    std::vector<std::string> before = dir.list();

    ViewerRun result = chartview(dir, refusal.arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    // Where a whole folder is missing, lines that say where to start follow.
    std::string hint =
        refusal.missing == std::vector<std::string>{"Refdata"} ? no_folder("Refdata") : "";
    // An exact comparison: further lines, such as the usage, would fail it.
    EXPECT_EQ(result.error, refusal.message + "\n" + hint);
    EXPECT_EQ(dir.list(), before);
    EXPECT_EQ(dir.read("personal/x.png"), "older picture");
    EXPECT_EQ(dir.read("IFILES/cursor.png"), "older sheet");
  }
}

// The counterpart of the refusals: shows that the files they start from are good, so a refusal is
// due to the change and not to the fixtures.
TEST(Refusals, TheGoodFilesOfTheTableAreAccepted) {
  TempDataDir dir;
  // The 7 bytes of "partial" are less than a record of 9, so the table has 34 bytes and still
  // counts as three states. A cursor file with a remainder is refused instead.
  dir.write("Refdata/Col2.if1", viewer_testing::col2_bytes(kThree) + "partial");
  dir.write("personal/x.bin", good_chart().bytes());
  dir.write("IFILES/cursor.if0", viewer_testing::cursor_record({}));
  EXPECT_EQ(chartview(dir, {"x"}).status, 0);
  EXPECT_EQ(chartview(dir, {"--cursors"}).status, 0);
  EXPECT_TRUE(viewer_testing::read_png(dir.path() / "personal/x.png").read);
}

// The full text on standard error after a bad command line, compared to the letter. Messages about
// a particular option stand before it, so changed wording has to be changed here too.
const std::string kUsage =
    "Use of this program:\n"
    "chartview <name of the '.bin' chart file in personal (without extension)>\n"
    "chartview [--html | --svg] NAME [--n FROM-TO] [--z FROM-TO] [--cell PIXELS] [-o FILE]\n"
    "chartview --cursors\n"
    "for help, type: chartview --help\n";

// The directory is empty on purpose: a usage error must be found from the arguments alone, before
// a missing file could be reported with status 1.
TEST(CommandLine, BadArgumentsShowTheUsageWithStatus2AndHelpWithStatus0) {
  TempDataDir dir;
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {},
           {"a", "b"},
           {"--cursors", "x"},
           {"decay.bin"},
           {"."},
           {""},
           {"-x"},
           {"--cursor"},
           {"/"},  // a name that ends in a separator names the file ".bin"
           {"x/"},
           {"--svg", "\\"}}) {
    ViewerRun result = chartview(dir, arguments);
    EXPECT_EQ(result.status, 2) << testing::PrintToString(arguments);
    EXPECT_EQ(result.output, "") << testing::PrintToString(arguments);
    EXPECT_EQ(result.error, kUsage) << testing::PrintToString(arguments);
  }
  // Help that was asked for goes to standard output with status 0, while the usage after an error
  // goes to standard error.
  for (const char* help : {"--help", "-h", "?"}) {
    ViewerRun result = chartview(dir, {help});
    EXPECT_EQ(result.status, 0) << help;
    EXPECT_EQ(result.error, "") << help;
    EXPECT_TRUE(result.output.starts_with("chartview: PNG pictures of TABULON's chart files"))
        << result.output;
    // Only a few key phrases are looked for, so the help can be reworded around them.
    for (const char* topic : {"chartview NAME", "chartview --cursors", "Refdata\\Col2.if1",
                              "Exit status: 0", "refused"}) {
      EXPECT_NE(result.output.find(topic), std::string::npos) << topic;
    }
  }
  EXPECT_EQ(dir.list(), std::vector<std::string>{});
}

// The folders and files are spelled differently from the names the program uses. This needs a file
// system that tells letter case apart; there, a second picture beside DECAY.PNG would show in the
// list at the end.
TEST(CommandLine, FindsItsFilesWhateverTheirLetterCaseAndReplacesAnOlderPicture) {
  TempDataDir dir;
  dir.write("REFDATA/col2.IF1", viewer_testing::col2_bytes(kThree));
  dir.write("Personal/Decay.BIN", good_chart().bytes());
  dir.write("Personal/DECAY.PNG", "older picture");
  dir.write("ifiles/CURSOR.IF0", viewer_testing::cursor_record({}));
  ViewerRun chart = chartview(dir, {"decay"});
  EXPECT_EQ(chart.status, 0) << chart.output;
  // The message repeats the name as it was typed, "decay", though the file that is replaced keeps
  // its own spelling, DECAY.PNG.
  EXPECT_TRUE(chart.output.starts_with("personal\\decay.png written: ")) << chart.output;
  EXPECT_TRUE(viewer_testing::read_png(dir.path() / "Personal/DECAY.PNG").read);
  ViewerRun sheet = chartview(dir, {"--cursors"});
  EXPECT_EQ(sheet.status, 0) << sheet.output;
  // No older sheet exists here, so the new file gets the program's own lower-case name inside the
  // folder as it is spelled on disk.
  EXPECT_TRUE(viewer_testing::read_png(dir.path() / "ifiles/cursor.png").read);
  EXPECT_EQ(dir.list(),
            (std::vector<std::string>{"Personal", "Personal/DECAY.PNG", "Personal/Decay.BIN",
                                      "REFDATA", "REFDATA/col2.IF1", "ifiles", "ifiles/CURSOR.IF0",
                                      "ifiles/cursor.png"}));
}

TEST(CommandLine, APictureThatCannotBeWrittenEndsWithStatus1AndLeavesNoTemporary) {
  TempDataDir dir;
  dir.write("Refdata/Col2.if1", viewer_testing::col2_bytes(kThree));
  dir.write("personal/x.bin", good_chart().bytes());
  dir.make_dir("personal/x.png");  // a directory where the picture would go
  // A file inside keeps the directory from being empty, so it could not be cleared away by a plain
  // remove, and its loss would show in the list.
  dir.write("personal/x.png/keep", "");
  ViewerRun result = chartview(dir, {"x"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "");
  // Only the start is compared; the reason in the parentheses is left open.
  EXPECT_TRUE(result.error.starts_with("ERROR: personal\\x.png: cannot be written ("))
      << result.error;
  // One newline means one message: neither the usage nor the folder hint follows.
  EXPECT_EQ(std::count(result.error.begin(), result.error.end(), '\n'), 1);
  EXPECT_EQ(dir.list(),
            (std::vector<std::string>{"Refdata", "Refdata/Col2.if1", "personal", "personal/x.bin",
                                      "personal/x.png", "personal/x.png/keep"}));
}

// Control bytes in a file name could move the cursor or set a terminal's title if printed raw.
// They are shown in caret notation: 0x1b as ^[, 0x07 as ^G, and 0x9b, which is 0x80 + 0x1b, as
// M-^[.
TEST(CommandLine, ControlCharactersOfNamesAreShownSpelledOut) {
  TempDataDir dir;
  dir.write("Refdata/Col2.if1", viewer_testing::col2_bytes(kThree));
  dir.write("personal/\x1b]0;x\x07.bin", good_chart().bytes());
  ViewerRun missing = chartview(dir, {"\x1b[2J"});
  // The first bracket belongs to the ^[ that stands for the escape byte, the second is the name's
  // own character.
  EXPECT_EQ(missing.error, "ERROR: personal\\^[[2J.bin: file not found\n");
  // The name of a written file too, and -o's.
  ViewerRun written = chartview(dir, {"\x1b]0;x\x07"});
  EXPECT_TRUE(written.output.starts_with("personal\\^[]0;x^G.png written: ")) << written.output;
  ViewerRun to_file = chartview(dir, {"--svg", "\x1b]0;x\x07", "-o", "out\x9b.svg"});
  EXPECT_TRUE(to_file.output.starts_with("outM-^[.svg written: ")) << to_file.output;
  // Only the message is spelled out; the file on disk keeps the raw byte in its name.
  EXPECT_TRUE(dir.exists("out\x9b.svg"));
}

// An output that is one of the inputs would turn it into a picture: refused
// with the usage's status, whatever the path is spelled or linked, and
// nothing written.
TEST(CommandLine, AnOutputThatIsAnInputIsRefused) {
  struct Case {
    std::vector<std::string> arguments;
    const char* link;  // personal/x.png made a link to this, when given
    std::string output;
    std::string input;
  };
  // The output is quoted as it was typed after -o, or by its DOS name when it is the default. The
  // input is always quoted by its DOS name with the typed letter case, hence personal\X.bin for
  // "X". The last two cases reach the chart through a symbolic link, the final one without any -o:
  // there the default picture x.png is itself the link.
  const Case cases[] = {
      {{"--cursors", "-o", "IFILES/cursor.if0"},
       nullptr,
       "IFILES/cursor.if0",
       "IFILES\\cursor.if0"},
      {{"x", "-o", "personal/x.bin"}, nullptr, "personal/x.bin", "personal\\x.bin"},
      {{"X", "-o", "personal/x.bin"}, nullptr, "personal/x.bin", "personal\\X.bin"},
      {{"--svg", "x", "-o", "Refdata/Col2.if1"}, nullptr, "Refdata/Col2.if1", "Refdata\\Col2.if1"},
      {{"x", "-o", "to-chart.png"}, nullptr, "to-chart.png", "personal\\x.bin"},
      {{"x"}, "x.bin", "personal\\x.png", "personal\\x.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    TempDataDir dir;
    dir.write("Refdata/Col2.if1", viewer_testing::col2_bytes(kThree));
    dir.write("personal/x.bin", good_chart().bytes());
    dir.write("IFILES/cursor.if0", viewer_testing::cursor_record({}));
    // A relative link target is resolved from the folder the link is in: this link lies at the top
    // and needs "personal/x.bin", the one in personal needs just "x.bin".
    std::filesystem::create_symlink("personal/x.bin", dir.path() / "to-chart.png");
    if (c.link != nullptr) std::filesystem::create_symlink(c.link, dir.path() / "personal/x.png");
    const std::vector<std::string> before = dir.list();
    ViewerRun result = chartview(dir, c.arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.error, "chartview: " + c.output + " is the file " + c.input +
                                " that it draws from: it would be written over\n" + kUsage);
    EXPECT_EQ(dir.list(), before);
    // The list of names would not change if the chart were overwritten in place, so its bytes are
    // compared as well.
    EXPECT_EQ(dir.read("personal/x.bin"), good_chart().bytes());
  }
}

// The name is found, so this must not be reported as "file not found". How the sentence goes on
// after "cannot be" is left open.
TEST(CommandLine, AChartFileThatIsADirectoryCannotBeRead) {
  TempDataDir dir;
  dir.write("Refdata/Col2.if1", viewer_testing::col2_bytes(kThree));
  dir.make_dir("personal/x.bin");
  ViewerRun result = chartview(dir, {"x"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.error.starts_with("ERROR: personal\\x.bin: cannot be")) << result.error;
  EXPECT_EQ(std::count(result.error.begin(), result.error.end(), '\n'), 1);
}

}  // namespace

namespace {

// The last argument list holds --cell 1, which is below the least width of 3 and would be an error
// by itself; --version is still answered with status 0.
TEST(CommandLine, VersionAndHelpWinWhereverTheyStandAndTouchNoFile) {
  TempDataDir dir;
  dir.write("Refdata/Col2.if1", viewer_testing::col2_bytes(kThree));
  dir.write("personal/x.bin", good_chart().bytes());
  const std::vector<std::string> before = dir.list();
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--version"}, {"x", "--version"}, {"--svg", "x", "--version", "--cell", "1"}}) {
    ViewerRun result = chartview(dir, arguments);
    EXPECT_EQ(result.status, 0) << testing::PrintToString(arguments);
    // COMPANIONS_VERSION comes from outside this code and has to be a string for the joining to
    // work.
    EXPECT_EQ(result.output, std::string("chartview ") + COMPANIONS_VERSION + "\n");
    EXPECT_EQ(result.error, "");
  }
  ViewerRun help = chartview(dir, {"--html", "x", "-h"});
  EXPECT_EQ(help.status, 0);
  for (const char* topic :
       {"chartview --html NAME", "chartview --svg NAME", "--n FROM-TO", "--z FROM-TO",
        "--cell PIXELS", "-o FILE", "--version", "data-z", "data-n", "data-state", "selected",
        "id info", "#Sn-120", "letter case does not matter", "standard error"}) {
    EXPECT_NE(help.output.find(topic), std::string::npos) << topic;
  }
  EXPECT_EQ(dir.list(), before);
}

// As with the usage test, the directory is empty, so the complaints must come before a file is
// looked for.
TEST(CommandLine, BadOptionValuesSayWhatIsWrongBeforeTheUsage) {
  TempDataDir dir;
  struct Case {
    std::vector<std::string> arguments;
    std::string problem;
  };
  // Shared by --n and --z; the option's name is put in front of it.
  const std::string range = " takes FROM-TO, whole numbers from 0 to 255 with FROM not above TO\n";
  // The numbers lie just outside the limits: 256 above 255, and 2 and 201 around 3 to 200. Values
  // come both as a separate argument and joined with "=". The width 10 is fine in itself but
  // refused because --cursors draws no chart. An empty problem stands for errors that show the
  // usage alone.
  const Case cases[] = {
      {{"x", "--n", "50-40"}, "chartview: --n" + range},
      {{"x", "--z", "0-256"}, "chartview: --z" + range},
      {{"x", "--z"}, "chartview: --z" + range},
      {{"x", "--n=a-9"}, "chartview: --n" + range},
      {{"x", "--cell", "2"}, "chartview: --cell takes a width in pixels from 3 to 200\n"},
      {{"x", "--cell=201"}, "chartview: --cell takes a width in pixels from 3 to 200\n"},
      {{"x", "-o"}, "chartview: -o takes the name of a file\n"},
      {{"--cursors", "--cell", "10"}, "chartview: --n, --z and --cell are for chart pictures\n"},
      {{"--html"}, ""},
      {{"--svg", "x", "y"}, ""},
      {{"--html", "x.bin"}, ""},
  };
  for (const Case& c : cases) {
    ViewerRun result = chartview(dir, c.arguments);
    EXPECT_EQ(result.status, 2) << testing::PrintToString(c.arguments);
    EXPECT_EQ(result.output, "");
    // With an empty problem this still checks something: the usage must then be the very first
    // text.
    EXPECT_TRUE(result.error.starts_with(c.problem + "Use of this program:\n"))
        << testing::PrintToString(c.arguments) << result.error;
  }
  EXPECT_EQ(dir.list(), std::vector<std::string>{});
}

// Only a missing folder brings the hint; a missing file in an existing folder does not.
TEST(CommandLine, SaysWhereToStartWhenAFolderIsMissing) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> folders;  // made in the directory
    std::string error;
  };
  // The cases also fix the order of the checks: with neither personal nor Refdata there, or with
  // personal alone, it is the chart file that is reported, not the reference table. The folder
  // "ifiles" counts as IFILES, so no hint follows it.
  const Case cases[] = {
      {{"x"}, {}, "ERROR: personal\\x.bin: file not found\n" + no_folder("personal")},
      {{"--html", "x"},
       {"Refdata"},
       "ERROR: personal\\x.bin: file not found\n" + no_folder("personal")},
      {{"x"}, {"personal"}, "ERROR: personal\\x.bin: file not found\n"},
      {{"--cursors"}, {}, "ERROR: IFILES\\cursor.if0: file not found\n" + no_folder("IFILES")},
      {{"--cursors"}, {"ifiles"}, "ERROR: IFILES\\cursor.if0: file not found\n"},
  };
  for (const Case& c : cases) {
    TempDataDir dir;
    for (const std::string& folder : c.folders) dir.make_dir(folder);
    ViewerRun result = chartview(dir, c.arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.error, c.error) << testing::PrintToString(c.arguments);
  }
}

TEST(Outputs, EveryKindIsWrittenBesideTheChartOrWhereOSaysAndReportedOnStdout) {
  TempDataDir dir;
  // A second directory shows that -o can lead out of the data directory by an absolute path.
  TempDataDir elsewhere;
  dir.write("Refdata/Col2.if1", viewer_testing::col2_bytes(kThree));
  // The chart is X.bin but is asked for as "x", and the new pictures take the typed spelling:
  // personal/x.png.
  dir.write("personal/X.bin", good_chart().bytes());
  dir.write("IFILES/cursor.if0", viewer_testing::cursor_record({}));
  struct Case {
    std::vector<std::string> arguments;
    std::string written;  // relative to dir, or absolute
    std::string starts;   // how the file begins
  };
  const std::string out = (elsewhere.path() / "chart.out").string();
  const Case cases[] = {
      {{"x"}, "personal/x.png", "\x89PNG"},
      {{"--html", "x"}, "personal/x.html", "<!DOCTYPE html>"},
      {{"--svg", "x"}, "personal/x.svg", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg"},
      {{"x", "-o", out}, out, "\x89PNG"},
      {{"--svg", "x", "--output=" + out}, out, "<?xml"},
      {{"-o", "sub/sheet.png", "--cursors"}, "sub/sheet.png", "\x89PNG"},
  };
  dir.make_dir("sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    ViewerRun result = chartview(dir, c.arguments);
    EXPECT_EQ(result.status, 0) << result.error;
    EXPECT_EQ(result.error, "");
    // The DOS name of a file in personal, the name given to -o as it is.
    std::string shown = c.written;
    // "personal/" has 9 characters; the rest of the path follows the backslash.
    if (shown.starts_with("personal/")) shown = "personal\\" + shown.substr(9);
    EXPECT_TRUE(result.output.starts_with(shown + " written: ")) << result.output;
    std::filesystem::path file =
        c.written.starts_with("/") ? std::filesystem::path(c.written) : dir.path() / c.written;
    std::string bytes = testing_support::read_file(file);
    EXPECT_TRUE(bytes.starts_with(c.starts)) << bytes.substr(0, 40);
    // Two cases write to the same path, so without the removal the second could pass on the file
    // of the first. It also leaves only the inputs and the empty "sub" for the list at the end.
    std::filesystem::remove(file);
  }
  // Only the outputs were ever written, each by its own name.
  EXPECT_EQ(dir.list(),
            (std::vector<std::string>{"IFILES", "IFILES/cursor.if0", "Refdata", "Refdata/Col2.if1",
                                      "personal", "personal/X.bin", "sub"}));
  EXPECT_EQ(elsewhere.list(), std::vector<std::string>{});
}

TEST(Outputs, TheNameGivenToOSaysTheKindOfPicture) {
  TempDataDir dir;
  dir.write("Refdata/Col2.if1", viewer_testing::col2_bytes(kThree));
  dir.write("personal/x.bin", good_chart().bytes());
  dir.write("IFILES/cursor.if0", viewer_testing::cursor_record({}));
  const std::string png = "\x89PNG";
  const std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg";
  const std::string html = "<!DOCTYPE html>";
  struct Case {
    std::vector<std::string> arguments;
    std::string starts;
  };
  // The extension of the last path component decides, in any letter case: the ".svg" in the folder
  // name out.svg.d has no say, and an unknown ending such as ".picture" leaves the kind to the
  // option, or to PNG without one.
  const Case cases[] = {
      {{"x", "-o", "out.svg"}, svg},
      {{"x", "-o", "out.HTML"}, html},
      {{"x", "--output=out.htm"}, html},
      {{"x", "-o", "out.Png"}, png},
      {{"--svg", "x", "-o", "out.svg"}, svg},
      {{"--html", "x", "-o", "out.html"}, html},
      // No kind in the name: the job's.
      {{"--svg", "x", "-o", "out.picture"}, svg},
      {{"x", "-o", "out"}, png},
      {{"x", "-o", "out.svg.d/picture"}, png},
      {{"--cursors", "-o", "out.PNG"}, png},
  };
  dir.make_dir("out.svg.d");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    ViewerRun result = chartview(dir, c.arguments);
    // Stops the test on failure, since the lines below read and remove the file that the run
    // should have made.
    ASSERT_EQ(result.status, 0) << result.error;
    // Works because each case puts the output last, either alone or joined to "--output=", which
    // has 9 characters.
    const std::string name = c.arguments.back().starts_with("--output=")
                                 ? c.arguments.back().substr(9)
                                 : c.arguments.back();
    EXPECT_TRUE(result.output.starts_with(name + " written: ")) << result.output;
    EXPECT_TRUE(dir.read(name).starts_with(c.starts)) << dir.read(name).substr(0, 40);
    std::filesystem::remove(dir.path() / name);
  }

  // A kind asked for that the name contradicts: refused, nothing written.
  const std::vector<std::string> before = dir.list();
  // Uses the same struct, but here the second member is the start of the error message, not of a
  // file.
  const Case mismatches[] = {
      {{"--svg", "x", "-o", "out.png"},
       "chartview: -o out.png names a PNG picture, but --svg writes an SVG drawing\n"},
      {{"--html", "x", "-o", "out.SVG"},
       "chartview: -o out.SVG names an SVG drawing, but --html writes an HTML page\n"},
      {{"--cursors", "-o", "sheet.svg"},
       "chartview: -o sheet.svg names an SVG drawing, but the cursor sheet is a PNG picture\n"},
      {{"-o", "sheet.html", "--cursors"},
       "chartview: -o sheet.html names an HTML page, but the cursor sheet is a PNG picture\n"},
  };
  for (const Case& c : mismatches) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    ViewerRun result = chartview(dir, c.arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(result.error.starts_with(c.starts + "Use of this program:\n")) << result.error;
  }
  EXPECT_EQ(dir.list(), before);
}

// Draws each picture twice, once into a file and once to standard output, and expects the same
// bytes. That also requires the output to be the same from run to run, so nothing that varies,
// such as the time, may go into a picture.
TEST(Outputs, ODashWritesThePictureToStandardOutputAlone) {
  TempDataDir dir;
  dir.write("Refdata/Col2.if1", viewer_testing::col2_bytes(kThree));
  dir.write("personal/x.bin", good_chart().bytes());
  dir.write("IFILES/cursor.if0",
            viewer_testing::cursor_record({}) + viewer_testing::cursor_record({}));
  struct Case {
    std::vector<std::string> arguments;  // -o - or -o FILE is added
  };
  const Case cases[] = {{{"x"}},
                        {{"--svg", "x"}},
                        {{"--html", "x"}},
                        {{"--cursors"}},
                        {{"x", "--n", "1-2", "--cell", "50"}}};
  TempDataDir elsewhere;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    // The name has no extension, so one file name serves for all kinds without contradicting --svg
    // or --html.
    const std::string file = (elsewhere.path() / "picture").string();
    std::vector<std::string> to_file = c.arguments;
    to_file.insert(to_file.end(), {"-o", file});
    ASSERT_EQ(chartview(dir, to_file).status, 0);
    const std::vector<std::string> before = dir.list();
    std::vector<std::string> to_stdout = c.arguments;
    to_stdout.insert(to_stdout.end(), {"-o", "-"});
    ViewerRun result = chartview(dir, to_stdout);
    EXPECT_EQ(result.status, 0) << result.error;
    EXPECT_EQ(result.error, "");
    // The picture's bytes and nothing else; no file made.
    EXPECT_TRUE(result.output == testing_support::read_file(file)) << result.output.substr(0, 60);
    EXPECT_EQ(dir.list(), before);
  }
  // A refused file: a message, and nothing on standard output.
  dir.write("personal/x.bin", "too short");
  ViewerRun refused = chartview(dir, {"x", "-o", "-"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.output, "");
  EXPECT_TRUE(refused.error.starts_with("ERROR: personal\\x.bin: ")) << refused.error;
}

TEST(Outputs, EveryKindRefusesWhatThePictureRefusesAndLeavesNoFile) {
  // The chart refusals of the table, for the page and the drawing too.
  for (const Refusal& refusal : refusals()) {
    // Takes only the rows called with "x" alone. The cursor rows have no page or drawing, and the
    // row for the chart "absent" is passed over too.
    if (refusal.arguments != std::vector<std::string>{"x"}) continue;
    for (const char* kind : {"--html", "--svg"}) {
      SCOPED_TRACE(std::string(refusal.what) + " " + kind);
      TempDataDir dir;
      dir.write("Refdata/Col2.if1", viewer_testing::col2_bytes(kThree));
      dir.write("personal/x.bin", good_chart().bytes());
      for (const auto& [path, bytes] : refusal.files) dir.write(path, bytes);
      for (const std::string& path : refusal.missing)
        std::filesystem::remove_all(dir.path() / path);
      std::vector<std::string> before = dir.list();
      ViewerRun result = chartview(dir, {kind, "x"});
      EXPECT_EQ(result.status, 1);
      // A prefix is enough because the row without a Refdata folder is followed by the hint, which
      // is not in its message.
      EXPECT_TRUE(result.error.starts_with(refusal.message + "\n")) << result.error;
      EXPECT_EQ(dir.list(), before);
    }
  }
}

TEST(Outputs, APictureTooLargeOrAnOutputThatCannotBeWrittenLeavesNothing) {
  TempDataDir dir;
  dir.write("Refdata/Col2.if1", viewer_testing::col2_bytes(kThree));
  dir.write("personal/x.bin", good_chart().bytes());
  dir.make_dir("busy");  // a directory where -o would write
  dir.write("personal/x.html", "older page");
  const std::vector<std::string> before = dir.list();
  // Both values are allowed by themselves, but 256 columns of 200 pixels make 51200, above the
  // limit of 20000. The refusal therefore depends on the part of the chart chosen, has status 1
  // and comes without the usage.
  ViewerRun large = chartview(dir, {"--html", "x", "--n", "0-255", "--cell", "200"});
  EXPECT_EQ(large.status, 1);
  EXPECT_EQ(large.error,
            "ERROR: personal\\x.html: the picture would be larger than 20000 pixels on a side; "
            "choose smaller cells or a smaller part of the chart\n");
  // "busy" has no extension, so nothing contradicts --svg and the run gets as far as the writing,
  // where the directory stands in the way.
  ViewerRun busy = chartview(dir, {"--svg", "x", "-o", "busy"});
  EXPECT_EQ(busy.status, 1);
  EXPECT_TRUE(busy.error.starts_with("ERROR: busy: cannot be written (")) << busy.error;
  EXPECT_EQ(dir.list(), before);
  // The names alone would not show that the older page had been emptied or replaced.
  EXPECT_EQ(dir.read("personal/x.html"), "older page");
}

}  // namespace
