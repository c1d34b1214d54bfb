// One run of the real editor in a temporary data directory: the display
// opened on a FakeGraphics with the help lines drawn, as the program does,
// then edit_cursors driven by a key script and a fake clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "common/run_end.h"
#include "curedit/curedit.h"
#include "curedit/editor.h"
#include "fakes.h"
#include "formats/cursor_record.h"
#include "test_support.h"

namespace curedit_testing {

inline constexpr char kCursorFile[] = "IFILES/cursor.if0";

struct EditorSession {
  testing_support::TempDataDir dir;
  dosfs::FileSystem fs{dir.path()};
  FakeGraphics graphics;
  FakeClock clock;

  explicit EditorSession(bool make_ifiles = true) {
    if (make_ifiles) dir.make_dir("IFILES");
    EXPECT_TRUE(curedit::setup_display(graphics));
    curedit::draw_help_lines(graphics.screen());
  }

  // Runs the editor to its end; nullopt when it returned after Esc, else the
  // program end it asked for.
  std::optional<companions::RunEnd> edit(ScriptedKeyboard& keyboard, bool erase_file = true) {
    try {
      curedit::edit_cursors(erase_file, curedit::EditorIo{graphics.screen(), keyboard, clock, fs});
    } catch (const companions::RunEnd& end) {
      return end;
    }
    EXPECT_EQ(keyboard.reads_past_end(), 0) << "the script did not end with Esc";
    return std::nullopt;
  }
  std::optional<companions::RunEnd> edit(const KeyScript& script, bool erase_file = true) {
    ScriptedKeyboard keyboard(script);
    return edit(keyboard, erase_file);
  }

  const display::Framebuffer& screen() const { return graphics.screen(); }
  std::string cursor_file() const { return dir.read(kCursorFile); }
};

using Point = std::pair<int, int>;
using PixelMap = std::map<Point, int>;

// The pixels of after that differ from before, with their colour in after.
inline PixelMap changed_pixels(const display::Framebuffer& before,
                               const display::Framebuffer& after) {
  PixelMap changed;
  for (int y = 0; y < display::kScreenHeight; ++y) {
    for (int x = 0; x < display::kScreenWidth; ++x) {
      if (before.pixel(x, y) != after.pixel(x, y)) changed[{x, y}] = after.pixel(x, y);
    }
  }
  return changed;
}

// The outline of a rectangle (both edges included).
inline std::set<Point> outline_of(int left, int top, int right, int bottom) {
  std::set<Point> pixels;
  for (int x = left; x <= right; ++x) {
    pixels.insert({x, top});
    pixels.insert({x, bottom});
  }
  for (int y = top; y <= bottom; ++y) {
    pixels.insert({left, y});
    pixels.insert({right, y});
  }
  return pixels;
}

// The outline of grid cell (column, row): the square of 9 x 9 pixels at
// (101 + 10 column, 101 + 10 row).
inline std::set<Point> cell_outline(int column, int row) {
  return outline_of(101 + 10 * column, 101 + 10 * row, 109 + 10 * column, 109 + 10 * row);
}

// What painting cell (column, row) in colour adds to a blank grid: its
// outline and its pixel of the preview area.
inline PixelMap painted_cell(int column, int row, int colour) {
  PixelMap pixels;
  for (Point p : cell_outline(column, row)) pixels[p] = colour;
  pixels[{10 + column, 10 + row}] = colour;
  return pixels;
}

inline PixelMap merged(PixelMap a, const PixelMap& b) {
  for (const auto& [point, colour] : b) a[point] = colour;
  return a;
}

// The record of a cursor whose pixels ((column, row) -> colour) are given,
// every other pixel 0, made by the layout's encoder. The editor takes its
// records from the screen by planar capture, so this is a second way to the
// same bytes.
inline std::string cursor_record(const PixelMap& pixels) {
  formats::CursorImage image;
  for (const auto& [point, colour] : pixels) {
    image.pixels[static_cast<std::size_t>(point.second)][static_cast<std::size_t>(point.first)] =
        static_cast<std::uint8_t>(colour);
  }
  const formats::CursorRecord record = formats::encode_cursor_record(image);
  return std::string(record.begin(), record.end());
}

// A record written out by hand, for the tests of known bytes: 0E 00 0E 00,
// then the rows given as eight hexadecimal bytes ("80 00 80 00 80 00 80
// 00"), every other row zero, and eleven zero bytes of padding.
inline std::string record_with_rows(const std::map<int, std::string>& rows) {
  std::string record(135, '\0');
  record[0] = 0x0E;
  record[2] = 0x0E;
  for (const auto& [row, hex] : rows) {
    for (std::size_t i = 0; i < 8; ++i) {
      record[4 + 8 * static_cast<std::size_t>(row) + i] =
          static_cast<char>(std::stoi(hex.substr(3 * i, 2), nullptr, 16));
    }
  }
  return record;
}

}  // namespace curedit_testing
