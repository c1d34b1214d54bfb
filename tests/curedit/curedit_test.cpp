// curedit from start to end in-process: the real console code reading the
// answer from a file, the real files, a fake display, scripted keys.
#include "curedit/curedit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "curedit/messages.h"
#include "curedit/stdio_console.h"
#include "display/font8x8.h"
#include "editor_session.h"

namespace curedit_testing {
namespace {

// Ends right after the prompt, with no line break. A run that goes on to leave the editor with Esc
// prints one "\n" more, so the tests append it for those runs and leave it out where the run ends
// or fails earlier.
const std::string kDialog = std::string("THE FILE 'CURSOR.IF0' ALREADY EXIST !!\n") +
                            "\n\n\n0:EXIT\n\n1:ERASE LAST FILE AND CONTINUE\n\n" +
                            "2:KEEP LAST FILE AND ADD CURSORS\n\nYOUR CHOICE: ";
// A cursor file of one record, another cursor than the one the runs paint.
const std::string kOldFile = cursor_record({{{0, 0}, 10}, {{14, 14}, 12}});
// The keys of every run that reaches the editor: one white cell, Enter, Esc.
const std::string kNewRecord = cursor_record({{{7, 7}, 15}});

// The status starts at -1, which matches neither of the two values the tests expect, 0 and 1.
struct RunResult {
  int status = -1;
  std::string output;
};

// dir must stay declared before fs, because members are initialised in declaration order and fs
// takes its path from dir. A test changes files, keys, graphics or faults first and then calls
// run, which uses these same members.
struct Program {
  testing_support::TempDataDir dir;
  dosfs::FileSystem fs{dir.path()};
  FakeGraphics graphics;
  FakeClock clock;
  KeyScript keys = KeyScript().type(" ").enter().escape();

  RunResult run(std::string_view input) {
    // The deleter closes each temporary file on return, which also removes it. Both are declared
    // before the console that uses them, so they outlive it.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::tmpfile(), &std::fclose);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
    std::fwrite(input.data(), 1, input.size(), in.get());
    // A stream open for update needs a repositioning between writing and reading. This one also
    // puts the console at the first byte of the answer.
    std::rewind(in.get());
    curedit::StdioConsole console(in.get(), out.get());
    ScriptedKeyboard keyboard(keys);
    RunResult result;
    result.status = curedit::run_curedit(curedit::Devices{console, graphics, keyboard, clock, fs});
    // The same switch the other way round: what the console wrote is flushed and then read back
    // from its start.
    std::rewind(out.get());
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out.get())) > 0)
      result.output.append(buffer, n);
    // Checked here so that every test which calls run covers it, failed starts included. EXPECT is
    // needed because the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_FALSE(graphics.is_open()) << "the display is closed at every end";
    EXPECT_EQ(graphics.closes, graphics.opened);
    return result;
  }
};

// All rows follow one rule: the first character that is not white space decides, and the rest is
// ignored. So "12" erases as "1" does, "21" adds as "2" does, and "01" ends the program because
// its first character is 0. Empty or blank input ends it too.
TEST(StartUpTest, TheAnswerToTheDialogDecides) {
  enum Outcome { kErase, kAdd, kEnd };
  struct Case {
    const char* input;
    Outcome outcome;
  };
  const Case cases[] = {
      {"1\n", kErase},
      {"2\n", kAdd},
      {"12\n", kErase},
      {"1abc\n", kErase},
      {"21\n", kAdd},
      {" 2\n", kAdd},
      {"\n\t 1", kErase},
      {"2222222222 1\n", kAdd},
      {"0\n", kEnd},
      {"x\n", kEnd},
      {"3\n", kEnd},
      {"", kEnd},
      {"  \n\n", kEnd},
      {"01\n", kEnd},
      {"000000000000000002", kEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "answer \"" << c.input << "\"");
    Program program;
    program.dir.write(kCursorFile, kOldFile);
    RunResult run = program.run(c.input);
    EXPECT_EQ(run.status, 0);
    switch (c.outcome) {
      case kErase:
        EXPECT_EQ(run.output, kDialog + "\n");
        EXPECT_EQ(program.dir.read(kCursorFile), kNewRecord);
        break;
      case kAdd:
        EXPECT_EQ(run.output, kDialog + "\n");
        EXPECT_EQ(program.dir.read(kCursorFile), kOldFile + kNewRecord);
        break;
      case kEnd:
        EXPECT_EQ(run.output, kDialog);
        EXPECT_EQ(program.dir.read(kCursorFile), kOldFile);
        // Ending at the dialog must happen before the display is opened, not just before the
        // editor runs.
        EXPECT_EQ(program.graphics.opens, 0);
        break;
    }
  }
}

// With no Enter no record is written, so the empty file shows that the erasing is done without
// waiting for a first accepted cursor.
TEST(StartUpTest, EraseAndLeaveAtOnceLeavesAnEmptyFile) {
  Program program;
  program.dir.write(kCursorFile, kOldFile);
  program.keys = KeyScript().escape();
  RunResult run = program.run("1\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(program.dir.read(kCursorFile), "");
}

TEST(StartUpTest, WithoutACursorFileTheEditorOpensDirectly) {
  Program program;
  program.dir.make_dir("IFILES");
  RunResult run = program.run("2\n");  // never read
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "\n");
  EXPECT_EQ(program.dir.read(kCursorFile), kNewRecord);
}

// Two editors started at the same moment on a data directory without a
// cursor file both find none; the one that opens the file second must add
// to it, not empty it.
TEST(StartUpTest, AFileThatAppearedWhileTheDisplayOpenedIsAddedTo) {
  Program program;
  program.dir.make_dir("IFILES");
  program.graphics.while_opening = [&] { program.dir.write(kCursorFile, kOldFile); };
  // The input is empty, so a dialog here would end the run, as the "" row of the answer table
  // does. The editor is reached only because the look for the file came before it appeared.
  RunResult run = program.run("");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "\n");
  EXPECT_EQ(program.dir.read(kCursorFile), kOldFile + kNewRecord);
}

TEST(StartUpTest, TheCursorFileIsFoundWhateverTheCaseOfItsName) {
  Program program;
  program.dir.write("ifiles/CURSOR.IF0", kOldFile);
  RunResult run = program.run("2\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, kDialog + "\n");
  EXPECT_EQ(program.dir.read("ifiles/CURSOR.IF0"), kOldFile + kNewRecord);
  // The full listing shows that the records went into the existing file and that no second file or
  // directory in the other case was made beside it.
  EXPECT_EQ(program.dir.list(), (std::vector<std::string>{"ifiles", "ifiles/CURSOR.IF0"}));
}

TEST(StartUpTest, CursorFilesThatCannotBeOpened) {
  const std::string kError = "ERROR WITH THE FILE 'CURSOR.IF0'\n";
  {
    SCOPED_TRACE(
        "no directory IFILES: no dialog, the display opens, then the error and where to start");
    Program program;
    RunResult run = program.run("");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, kError +
                              "There is no folder IFILES here: start curedit in TABULON's data "
                              "directory, the one that holds IFILES.\n");
    // A missing directory looks at first like a missing cursor file, so there is no dialog, and
    // the failure shows only when the file is opened after the display.
    EXPECT_EQ(program.graphics.opens, 1);
    EXPECT_TRUE(program.dir.list().empty());
  }
  {
    SCOPED_TRACE("a directory of that name: no dialog, no display");
    Program program;
    program.dir.make_dir("IFILES/CURSOR.IF0");
    RunResult run = program.run("");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, kError + "Cannot open IFILES\\cursor.if0 (Is a directory)\n");
    EXPECT_EQ(program.graphics.opens, 0);
  }
  for (const char* answer : {"1\n", "2\n"}) {
    SCOPED_TRACE(testing::Message() << "an existing file refused for writing, answer " << answer);
    Program program;
    program.dir.write(kCursorFile, kOldFile);
    // Operation 1 is the look for the file; every one after it fails.
    program.fs.faults().arm(2, EACCES, true);
    RunResult run = program.run(answer);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              kDialog + kError + "Cannot open IFILES\\cursor.if0 (Permission denied)\n");
    // This holds for answer 1 as well: a refused opening must not have emptied the file.
    EXPECT_EQ(program.dir.read(kCursorFile), kOldFile);
  }
  {
    SCOPED_TRACE("a file that cannot be read is there all the same: the dialog");
    Program program;
    program.dir.write(kCursorFile, kOldFile);
    // Only this one operation fails, so the later opening succeeds. The refusal must not be taken
    // for absence, or the user would never be asked.
    program.fs.faults().arm(1, EACCES, false);  // the look for the file
    RunResult run = program.run("2\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, kDialog + "\n");
    EXPECT_EQ(program.dir.read(kCursorFile), kOldFile + kNewRecord);
  }
}

// The file is 136 bytes long, one record of 135 and one byte more. Erasing drops the odd byte with
// the rest, so the length does not stop this answer.
TEST(StartUpTest, TheAnswerOneEmptiesAFileOfPartRecords) {
  Program program;
  program.dir.write(kCursorFile, kOldFile + "x");
  RunResult run = program.run("1\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(program.dir.read(kCursorFile), kNewRecord);
}

// Answer 1 is already given when the display fails, so the file may be emptied, or created, only
// after the display has opened.
TEST(StartUpTest, NoDisplayEndsTheProgramWithTheFileUntouched) {
  for (bool file_exists : {false, true}) {
    SCOPED_TRACE(file_exists ? "file present, answer 1" : "no file");
    Program program;
    program.graphics.refuse_open = true;
    if (file_exists) {
      program.dir.write(kCursorFile, kOldFile);
    } else {
      program.dir.make_dir("IFILES");
    }
    RunResult run = program.run("1\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              (file_exists ? kDialog : "") + "ERROR: GRAPHICAL INITIALISATION FAILED\n");
    if (file_exists) {
      EXPECT_EQ(program.dir.read(kCursorFile), kOldFile);
    } else {
      EXPECT_FALSE(program.dir.exists(kCursorFile));
    }
  }
}

TEST(DisplaySetUpTest, TheHostsColours) {
  FakeGraphics graphics;
  ASSERT_TRUE(curedit::setup_display(graphics));
  // The colours checked below fit the EGA's six-bit numbers, where 1, 2 and 4 give 170 of blue,
  // green and red, and 8, 16 and 32 give 85 more of each. Entry 13 is 28 = 4 + 8 + 16: red 170,
  // green 85, blue 85.
  const std::array<int, 16> entries = {7, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 0, 28, 62, 63};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(graphics.palette().entry(i), entries[i]) << "entry " << i;
  const display::Palette& palette = graphics.palette();
  EXPECT_EQ(palette.rgb(0), (display::Rgb{170, 170, 170}));  // light grey background
  EXPECT_EQ(palette.rgb(12), (display::Rgb{0, 0, 0}));       // black
  EXPECT_EQ(palette.rgb(13), (display::Rgb{170, 85, 85}));   // dull red
  EXPECT_EQ(display::Framebuffer(), graphics.screen());

  FakeGraphics refusing;
  refusing.refuse_open = true;
  EXPECT_FALSE(curedit::setup_display(refusing));
  EXPECT_FALSE(refusing.is_open());
}

TEST(DisplaySetUpTest, HelpLinesStartAtColumn100InTheirBands) {
  const std::string_view first = "[ECHAP]:Out, [ENTER]:Accept, [SPACE]:Plot";
  const std::string_view second = "[C]:Clear point, [0..5]:Choose color, [ARROWS]:direction";
  display::Framebuffer screen;
  curedit::draw_help_lines(screen);
  struct Line {
    std::string_view text;
    int top;
  };
  for (const Line& line : {Line{first, 5}, Line{second, 20}}) {
    SCOPED_TRACE(line.text);
    // Each character cell, 8 pixels apart from x = 100, holds its glyph in
    // black; nothing else of the 15-pixel band is drawn.
    for (int y = line.top; y < line.top + 15; ++y) {
      for (int x = 0; x < display::kScreenWidth; ++x) {
        // Left of x = 100 the cell is set to the text's length, which means no character. For
        // example, x = 117 is 17 pixels in: cell 2, glyph column 1.
        std::size_t cell = x >= 100 ? static_cast<std::size_t>((x - 100) / 8) : line.text.size();
        // The order of the conditions matters: the bounds are tested first, so the text is not
        // indexed past its end and no glyph row beyond 7 is asked for.
        bool ink =
            cell < line.text.size() && y < line.top + 8 &&
            display::glyph_ink(display::glyph_for(static_cast<unsigned char>(line.text[cell])),
                               (x - 100) % 8, y - line.top);
        // ASSERT stops at the first wrong pixel instead of reporting thousands.
        ASSERT_EQ(screen.pixel(x, y), ink ? 12 : 0) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(curedit::messages::kHelpLine1, first);
  EXPECT_EQ(curedit::messages::kHelpLine2, second);
  // The second line is the longer one, 56 characters, so it ends at 100 + 448 = 548 and the first
  // fits as well.
  EXPECT_LE(100 + 8 * static_cast<int>(second.size()), 640);
}

}  // namespace
}  // namespace curedit_testing
