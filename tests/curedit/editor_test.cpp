// The pixel editor driven by scripted key codes and a fake clock, read back
// from the framebuffer and the real cursor file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "editor_session.h"
#include "fault_loop.h"
#include "file_size_limit.h"

namespace curedit_testing {
namespace {

// The first line of every failure of the cursor file, the host's own.
constexpr std::string_view kFileError = "ERROR WITH THE FILE 'CURSOR.IF0'";

// The screen of the editor before any key: the help lines, the empty
// preview frame and the centre mark.
display::Framebuffer start_screen() {
  EditorSession session;
  EXPECT_EQ(session.edit(KeyScript().escape()), std::nullopt);
  return session.screen();
}

TEST(EditorScreenTest, StartShowsTheFrameAndTheCentreMarkOnABlankGrid) {
  display::Framebuffer screen = start_screen();
  std::set<Point> frame = outline_of(9, 9, 25, 25);
  std::set<Point> centre = outline_of(174, 174, 176, 176);
  for (int y = 0; y < display::kScreenHeight; ++y) {
    for (int x = 0; x < display::kScreenWidth; ++x) {
      int colour = screen.pixel(x, y);
      bool in_help_bands = x >= 100 && ((y >= 5 && y < 13) || (y >= 20 && y < 28));
      if (frame.count({x, y}) || centre.count({x, y})) {
        ASSERT_EQ(colour, 5) << x << "," << y;
      } else if (colour != 0) {
        ASSERT_TRUE(in_help_bands && colour == 12) << x << "," << y << " is " << colour;
      }
    }
  }
  EXPECT_EQ(screen.pixel(175, 175), 0);
}

TEST(EditorScreenTest, PaintingAndClearingCells) {
  struct Case {
    const char* name;
    KeyScript keys;
    PixelMap added;  // to the start screen
  };
  const Case cases[] = {
      {"space paints the start cell in white", KeyScript().type(" "), painted_cell(7, 7, 15)},
      {"a colour key, then space", KeyScript().right(2).down().type("1 "), painted_cell(9, 8, 11)},
      {"painting again leaves the last colour", KeyScript().type(" 3 "), painted_cell(7, 7, 13)},
      {"the colour stays for the next cells", KeyScript().type("4 ").left().type(" "),
       merged(painted_cell(7, 7, 14), painted_cell(6, 7, 14))},
      {"clearing wipes outline and pixel", KeyScript().type(" c"), {}},
      {"clearing a cell never painted shows nothing", KeyScript().up(3).type("c"), {}},
      {"clearing one cell leaves its neighbour",
       KeyScript().type(" ").right().type(" ").left().type("c"), painted_cell(8, 7, 15)},
      {"C does not clear", KeyScript().type(" C"), painted_cell(7, 7, 15)},
  };
  display::Framebuffer start = start_screen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorSession session;
    EXPECT_EQ(session.edit(KeyScript(c.keys).escape()), std::nullopt);
    EXPECT_EQ(changed_pixels(start, session.screen()), c.added);
  }
}

TEST(EditorScreenTest, EnterWritesTheCursorAndStartsABlankOneWithWhiteAtTheCentre) {
  EditorSession session;
  auto end = session.edit(
      KeyScript().type("2 ").right(3).up(2).type(" ").enter().type(" ").enter().escape());
  EXPECT_EQ(end, std::nullopt);
  EXPECT_EQ(session.screen(), start_screen());  // grid, preview and marks as at the start
  // Colour 12 is planes 3 and 2; pixel 7 is bit 0 of byte 0, pixel 10 bit 5
  // of byte 1. The second cursor is the start cell in white.
  EXPECT_EQ(session.cursor_file(),
            record_with_rows({{5, "00 20 00 20 00 00 00 00"}, {7, "01 00 01 00 00 00 00 00"}}) +
                record_with_rows({{7, "01 00 01 00 01 00 01 00"}}));
}

TEST(EditorScreenTest, TheMarkerBlinksByExclusiveOrInTheCurrentColour) {
  // Waits before each read: the marker is on during every wait, off when a
  // key is read, and in the place and colour of that moment.
  const KeyScript keys = KeyScript().type(" ").up().type("3").right().escape();
  struct Expected {
    int column, row, colour;
  };
  // By the number of codes read so far: " ", 0, 72, "3", 0, 77.
  const Expected marker[] = {{7, 7, 15}, {7, 7, 15}, {7, 7, 15}, {7, 6, 15},
                             {7, 6, 13}, {7, 6, 13}, {8, 6, 13}};
  constexpr int kIdlePolls = 3;

  EditorSession session;
  ScriptedKeyboard keyboard(keys, kIdlePolls);
  std::vector<display::Framebuffer> during_waits;
  session.clock.during_wait = [&] { during_waits.push_back(session.screen()); };
  keyboard.before_read = [&](std::size_t read) {
    SCOPED_TRACE(testing::Message() << "before code " << read);
    ASSERT_EQ(during_waits.size(), static_cast<std::size_t>(kIdlePolls));
    const Expected& m = marker[read];
    PixelMap expected;
    for (Point p : cell_outline(m.column, m.row)) {
      expected[p] = session.screen().pixel(p.first, p.second) ^ m.colour;
    }
    for (const display::Framebuffer& shown : during_waits) {
      EXPECT_EQ(changed_pixels(session.screen(), shown), expected);
    }
    during_waits.clear();
  };
  EXPECT_EQ(session.edit(keyboard), std::nullopt);
  EXPECT_EQ(session.clock.waits, kIdlePolls * 7);
  EXPECT_EQ(session.clock.elapsed_ms, 100 * kIdlePolls * 7);

  // Blinking leaves no trace: the same keys typed ahead give the same screen.
  EditorSession typed_ahead;
  EXPECT_EQ(typed_ahead.edit(keys), std::nullopt);
  EXPECT_EQ(typed_ahead.clock.waits, 0);
  EXPECT_EQ(typed_ahead.screen(), session.screen());
}

// Which preview pixels are painted, after the keys and Esc.
std::set<Point> painted_preview(const KeyScript& keys) {
  EditorSession session;
  EXPECT_EQ(session.edit(KeyScript(keys).escape()), std::nullopt);
  std::set<Point> painted;
  for (int r = 0; r < 15; ++r) {
    for (int c = 0; c < 15; ++c) {
      if (session.screen().pixel(10 + c, 10 + r) != 0) painted.insert({c, r});
    }
  }
  return painted;
}

TEST(EditorMovesTest, EveryDirectionAtEveryEdgeAndCorner) {
  struct Place {
    const char* name;
    int up, down, left, right;  // moves from (7, 7), two more than needed
    int column, row;
  };
  const Place places[] = {
      {"top edge", 9, 0, 0, 0, 7, 0},
      {"bottom edge", 0, 9, 0, 0, 7, 14},
      {"left edge", 0, 0, 9, 0, 0, 7},
      {"right edge", 0, 0, 0, 9, 14, 7},
      {"top-left corner", 9, 0, 9, 0, 0, 0},
      {"top-right corner", 9, 0, 0, 9, 14, 0},
      {"bottom-left corner", 0, 9, 9, 0, 0, 14},
      {"bottom-right corner", 0, 9, 0, 9, 14, 14},
  };
  struct Direction {
    const char* name;
    std::uint16_t scan_code;  // also the letter that moves the same way
    int dc, dr;
  };
  const Direction directions[] = {
      {"up", 72, 0, -1}, {"down", 80, 0, 1}, {"left", 75, -1, 0}, {"right", 77, 1, 0}};

  for (const Place& place : places) {
    for (const Direction& direction : directions) {
      for (bool as_letter : {false, true}) {
        SCOPED_TRACE(testing::Message() << place.name << ", " << direction.name << " as "
                                        << (as_letter ? "letter" : "cursor key"));
        KeyScript keys;
        keys.up(place.up).down(place.down).left(place.left).right(place.right);
        if (as_letter) {
          keys.code(direction.scan_code);
        } else {
          keys.extended(direction.scan_code);
        }
        keys.type(" ");
        int column = std::clamp(place.column + direction.dc, 0, 14);
        int row = std::clamp(place.row + direction.dr, 0, 14);
        EXPECT_EQ(painted_preview(keys), (std::set<Point>{{column, row}}));
      }
    }
  }
}

TEST(EditorKeysTest, CodesOutsideTheTableDoNothing) {
  EditorSession baseline;
  EXPECT_EQ(baseline.edit(KeyScript().type(" ").right().type(" ").escape()), std::nullopt);

  const std::set<int> commands = {13, 27, 32, 99, 72, 80, 75, 77, 48, 49, 50, 51, 52, 53};
  for (int code = 0; code < 256; ++code) {
    if (commands.count(code)) continue;
    SCOPED_TRACE(testing::Message() << "code " << code);
    EditorSession session;
    // Between paintings, so that a move, a colour or a paint would show.
    EXPECT_EQ(session.edit(KeyScript()
                               .type(" ")
                               .code(static_cast<std::uint16_t>(code))
                               .right()
                               .type(" ")
                               .escape()),
              std::nullopt);
    ASSERT_EQ(session.screen(), baseline.screen());
  }
}

TEST(CursorRecordTest, TheExamplesOfTheFormat) {
  struct Case {
    const char* name;
    KeyScript keys;
    std::string record;
  };
  const Case cases[] = {
      {"nothing painted", KeyScript(), record_with_rows({})},
      {"pixel (0, 0) in colour 15", KeyScript().up(7).left(7).type(" "),
       record_with_rows({{0, "80 00 80 00 80 00 80 00"}})},
      {"pixel (14, 0) in colour 10", KeyScript().up(7).right(7).type("0 "),
       record_with_rows({{0, "00 02 00 00 00 02 00 00"}})},
      {"pixel (8, 2) in colour 13", KeyScript().up(5).right().type("3 "),
       record_with_rows({{2, "00 80 00 80 00 00 00 80"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorSession session;
    EXPECT_EQ(session.edit(KeyScript(c.keys).enter().escape()), std::nullopt);
    EXPECT_EQ(session.cursor_file(), c.record);
  }
}

TEST(CursorRecordTest, EveryColourKeyPaintsItsColour) {
  // Pixel (0, 0): bit 7 of the first byte of each plane that the colour has.
  const std::pair<char, const char*> cases[] = {
      {'0', "80 00 00 00 80 00 00 00"},  // 10: planes 3, 1
      {'1', "80 00 00 00 80 00 80 00"},  // 11: planes 3, 1, 0
      {'2', "80 00 80 00 00 00 00 00"},  // 12: planes 3, 2
      {'3', "80 00 80 00 00 00 80 00"},  // 13: planes 3, 2, 0
      {'4', "80 00 80 00 80 00 00 00"},  // 14: planes 3, 2, 1
      {'5', "80 00 80 00 80 00 80 00"},  // 15: all planes
  };
  for (auto [key, row] : cases) {
    SCOPED_TRACE(testing::Message() << "key " << key);
    EditorSession session;
    EXPECT_EQ(session.edit(KeyScript().up(7).left(7).type(std::string{key, ' '}).enter().escape()),
              std::nullopt);
    EXPECT_EQ(session.cursor_file(), record_with_rows({{0, row}}));
  }

  // All six in one row, and a cell painted over with another colour.
  EditorSession session;
  EXPECT_EQ(session.edit(KeyScript()
                             .up(7)
                             .left(7)
                             .type("0 ")
                             .right(2)
                             .type("1 ")
                             .right(2)
                             .type("2 ")
                             .right(2)
                             .type("3 ")
                             .right(2)
                             .type("4 ")
                             .right(2)
                             .type("5 ")
                             .right(2)
                             .type("0 5 ")
                             .enter()
                             .escape()),
            std::nullopt);
  // Pixels 0, 2, 4, 6, 8, 10, 12 are 10, 11, 12, 13, 14, 15, 15:
  // plane 3 all of them, plane 2 from pixel 4 on, plane 1 all but 4 and 6,
  // plane 0 pixels 2, 6, 10, 12.
  EXPECT_EQ(session.cursor_file(), record_with_rows({{0, "AA A8 0A A8 A0 A8 22 28"}}));
}

TEST(CursorRecordTest, EveryPixelOfTheCaptureIsTheLayoutsEncoding) {
  // Every cell painted, row by row in a snake, in the colours the keys give
  // (0 for a cell left blank); the record the editor takes from the screen
  // must be the layout's encoding of that picture, pixel for pixel.
  const int colours[] = {0, 10, 11, 12, 13, 14, 15};
  KeyScript keys = KeyScript().up(7).left(7);
  PixelMap picture;
  for (int row = 0; row < 15; ++row) {
    if (row > 0) keys.down();
    for (int step = 0; step < 15; ++step) {
      const int column = row % 2 == 0 ? step : 14 - step;
      if (step > 0 && row % 2 == 0) keys.right();
      if (step > 0 && row % 2 == 1) keys.left();
      const int colour = colours[(row * 4 + column * 3 + row * column) % 7];
      if (colour == 0) continue;
      keys.type(std::string{static_cast<char>('0' + colour - 10), ' '});
      picture[{column, row}] = colour;
    }
  }
  EditorSession session;
  EXPECT_EQ(session.edit(keys.enter().escape()), std::nullopt);
  EXPECT_EQ(session.cursor_file(), cursor_record(picture));
}

TEST(CursorFileTest, EachAcceptedCursorAddsOneRecord) {
  const std::string existing = cursor_record({{{1, 2}, 13}}) + cursor_record({{{3, 4}, 14}});
  for (int n : {0, 1, 3}) {
    for (bool erase_file : {true, false}) {
      SCOPED_TRACE(testing::Message() << n << " cursors, erase_file " << erase_file);
      EditorSession session;
      session.dir.write(kCursorFile, existing);
      KeyScript keys;
      for (int i = 0; i < n; ++i) keys.type(" ").enter();
      EXPECT_EQ(session.edit(keys.escape(), erase_file), std::nullopt);
      std::string file = session.cursor_file();
      std::string kept = erase_file ? "" : existing;
      ASSERT_EQ(file.size(), kept.size() + 135u * static_cast<unsigned>(n));
      EXPECT_EQ(file.substr(0, kept.size()), kept);
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(file.substr(kept.size() + 135u * static_cast<unsigned>(i), 135),
                  cursor_record({{{7, 7}, 15}}));
      }
    }
  }
}

TEST(CursorFileTest, EveryRecordIsInTheFileBeforeTheNextKeyIsRead) {
  EditorSession session;
  ScriptedKeyboard keyboard(KeyScript().enter().type(" ").enter().enter().escape());
  std::vector<std::uintmax_t> sizes;
  keyboard.before_read = [&](std::size_t) {
    sizes.push_back(std::filesystem::file_size(session.dir.path() / kCursorFile));
  };
  EXPECT_EQ(session.edit(keyboard), std::nullopt);
  EXPECT_EQ(sizes, (std::vector<std::uintmax_t>{0, 135, 135, 270, 405}));
}

TEST(CursorFileTest, AFileThatCannotBeOpenedEndsTheProgram) {
  {
    EditorSession no_directory(/*make_ifiles=*/false);
    auto end = no_directory.edit(KeyScript().escape());
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->message, std::string(kFileError) +
                                "\nThere is no folder IFILES here: start curedit in TABULON's "
                                "data directory, the one that holds IFILES.");
    EXPECT_EQ(end->status, companions::kExitFatal);
    EXPECT_FALSE(no_directory.dir.exists("IFILES"));
  }
  {
    EditorSession directory_in_the_way;
    directory_in_the_way.dir.make_dir("IFILES/cursor.if0");
    auto end = directory_in_the_way.edit(KeyScript().escape(), false);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->message,
              std::string(kFileError) + "\nCannot open IFILES\\cursor.if0 (Is a directory)");
  }
}

// Runs two accepted cursors with file operation k failing with ENOSPC, EIO
// or EACCES (once, or from then on), both on a new file and added to an
// older one. The run must either succeed or end with the file error, keeping
// the older records and exactly the records accepted before the failure.
TEST(CursorFileTest, AFailingWriteEndsTheProgramAndKeepsTheRecordsBefore) {
  const KeyScript keys = KeyScript().type(" ").enter().right().type(" ").enter().escape();
  const std::string older = cursor_record({{{3, 3}, 11}});
  for (bool erase_file : {true, false}) {
    std::string complete;
    {
      EditorSession session;
      if (!erase_file) session.dir.write(kCursorFile, older);
      ASSERT_EQ(session.edit(keys, erase_file), std::nullopt);
      complete = session.cursor_file();
      ASSERT_EQ(complete.size(), erase_file ? 270u : 405u);
    }
    testing_support::for_each_fault(
        [&](const testing_support::Fault& fault) {
          SCOPED_TRACE(erase_file ? "new file" : "adding");
          EditorSession session;
          if (!erase_file) session.dir.write(kCursorFile, older);
          fault.arm(session.fs.faults());
          auto end = session.edit(keys, erase_file);
          if (session.fs.faults().failures() == 0) {
            EXPECT_EQ(end, std::nullopt);
            return false;
          }
          if (end) {
            // The file error, then what failed and why.
            EXPECT_TRUE(end->message.starts_with(std::string(kFileError) + "\nCannot "))
                << end->message;
            EXPECT_TRUE(end->message.ends_with(std::string(" IFILES\\cursor.if0 (") +
                                               std::strerror(fault.error_number) + ")"))
                << end->message;
            EXPECT_EQ(end->status, companions::kExitFatal);
          }
          if (session.dir.exists(kCursorFile)) {
            std::string file = session.cursor_file();
            EXPECT_EQ(file.size() % 135, 0u);
            EXPECT_EQ(file, complete.substr(0, file.size()));
            if (!erase_file) {
              EXPECT_GE(file.size(), older.size()) << "older records lost";
            }
            if (!end) {
              EXPECT_EQ(file, complete);
            }
          } else {
            EXPECT_TRUE(erase_file) << "an older file vanished";
          }
          EXPECT_EQ(session.dir.list().size(),
                    erase_file && !session.dir.exists(kCursorFile) ? 1u : 2u);
          return true;
        },
        /*max_operation=*/100);
  }
}

// The cursor file removed, or another put in its place, while the editor
// runs: the next cursor goes to the file that the path names then (made anew
// if there is none), never to the old one that nobody sees any more; a file
// of part records there ends the program with the reason, the cursor not
// added.
TEST(CursorFileTest, CursorsGoToTheFileThePathNamesAtEachEnter) {
  const std::string first = cursor_record({{{7, 7}, 15}});
  const std::string second = cursor_record({{{8, 7}, 15}});
  const std::string backup = cursor_record({{{0, 0}, 12}});
  struct Case {
    const char* what;
    std::function<void(const testing_support::TempDataDir&)> meanwhile;
    std::string after;  // the file at the path at the end
    bool ends_with_error;
  };
  const Case cases[] = {
      {"removed", [](const auto& d) { std::filesystem::remove(d.path() / kCursorFile); }, second,
       false},
      {"a backup moved into its place",
       [&](const auto& d) {
         d.write("IFILES/backup", backup);
         std::filesystem::rename(d.path() / "IFILES/backup", d.path() / kCursorFile);
       },
       backup + second, false},
      {"a file of part records in its place",
       [&](const auto& d) {
         d.write("IFILES/backup", backup + "x");
         std::filesystem::rename(d.path() / "IFILES/backup", d.path() / kCursorFile);
       },
       backup + "x", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorSession session;
    ScriptedKeyboard keyboard(KeyScript().type(" ").enter().right().type(" ").enter().escape());
    keyboard.before_read = [&](std::size_t read) {
      if (read == 2) c.meanwhile(session.dir);  // the first cursor is in the file
    };
    auto end = session.edit(keyboard);
    EXPECT_EQ(end.has_value(), c.ends_with_error);
    if (end) {
      EXPECT_EQ(end->message, std::string(kFileError) +
                                  "\nCannot write IFILES\\cursor.if0 (Not a whole number of "
                                  "records)");
    }
    EXPECT_EQ(session.cursor_file(), c.after);
  }
}

TEST(CursorFileTest, ADeviceInItsPlaceEndsTheProgramAtOnce) {
  EditorSession session;
  std::filesystem::create_symlink("/dev/full", session.dir.path() / kCursorFile);
  auto end = session.edit(KeyScript().type(" ").enter().escape());
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->message,
            std::string(kFileError) + "\nCannot open IFILES\\cursor.if0 (Not a regular file)");
  EXPECT_EQ(end->status, companions::kExitFatal);
}

TEST(CursorFileTest, ARecordWrittenInPartIsCutOff) {
  // A file size limit of 200 bytes lets the second record only partly in.
  EditorSession session;
  std::optional<companions::RunEnd> end;
  {
    testing_support::FileSizeLimit limit(200);
    end = session.edit(KeyScript().type(" ").enter().right().type(" ").enter().escape());
  }

  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->message,
            std::string(kFileError) + "\nCannot write IFILES\\cursor.if0 (File too large)");
  EXPECT_EQ(session.cursor_file(), cursor_record({{{7, 7}, 15}}));
}

}  // namespace
}  // namespace curedit_testing
