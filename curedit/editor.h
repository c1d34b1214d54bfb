// The pixel editor: the user paints 15 x 15 cursors cell by cell on a
// magnified grid, sees each at its true size in the preview area, and
// appends every accepted one to the cursor file as a CursorRecord.
//
// Screen layout (pixels; a rectangle includes both edges):
//
//   ELEMENT         PLACE                               DRAWN
//   preview frame   outline (9, 9)-(25, 25)             colour 5, at every new cursor
//   preview area    (10, 10)-(24, 24)                   one screen pixel per cursor pixel
//   grid cell c, r  (101 + 10c, 101 + 10r)-(+8, +8)      its outline, when painted or cleared
//   centre mark     outline (174, 174)-(176, 176)       colour 5, at every new cursor
//   cell marker     outline of the current cell         blinking, exclusive or
//   work band       rows 100-349, all columns           wiped after every accepted cursor
//
// The picture is held by the screen itself: Enter writes the capture of the
// preview area.
#pragma once

#include <cstdint>
#include <string>

#include "devices.h"
#include "display/framebuffer.h"
#include "dosfs/file.h"

namespace curedit {

inline constexpr display::Rect kPreviewFrame{9, 9, 25, 25};
inline constexpr display::Rect kCentreMark{174, 174, 176, 176};
// What Enter wipes; clipping to the screen leaves rows 100-349.
inline constexpr display::Rect kWorkBandFill{0, 100, 640, 350};

inline constexpr display::ColourCode kBackgroundColour = 0;
inline constexpr display::ColourCode kFrameColour = 5;
inline constexpr display::ColourCode kStartColour = 15;

inline constexpr int kBlinkWaitMs = 100;

// PC BIOS key codes the editor acts on. The cursor keys arrive as 0 and
// then their scan code, which is also the character code of H, P, K and M.
namespace keys {
inline constexpr std::uint16_t kEnter = 13;
inline constexpr std::uint16_t kEscape = 27;
inline constexpr std::uint16_t kSpace = 32;
inline constexpr std::uint16_t kClear = 'c';
inline constexpr std::uint16_t kUp = 72;
inline constexpr std::uint16_t kDown = 80;
inline constexpr std::uint16_t kLeft = 75;
inline constexpr std::uint16_t kRight = 77;
inline constexpr std::uint16_t kFirstColour = '0';  // kFirstPaintColour
inline constexpr std::uint16_t kLastColour = '5';   // colour 15
}  // namespace keys

// The colour of the key keys::kFirstColour; each key after it the next.
inline constexpr display::ColourCode kFirstPaintColour = 10;

// The square of grid cell (column, row), 0-14 each.
constexpr display::Rect cell_square(int column, int row) {
  return display::Rect{101 + 10 * column, 101 + 10 * row, 109 + 10 * column, 109 + 10 * row};
}

// Where the editor reads keys, waits, draws and keeps its file.
struct EditorIo {
  display::Framebuffer& screen;
  Keyboard& keyboard;
  Clock& clock;
  dosfs::FileSystem& fs;
};

// The message of a failure of the cursor file: the file error and, on the
// next line, what could not be done and why (the status), or, where the
// folder IFILES is missing, where curedit is meant to be started.
std::string file_error_message(const dosfs::FileSystem& fs, const dosfs::Status& status);

// Runs the editor until Esc. The cursor file is created if it is missing
// and emptied first when erase_file is true; every accepted record is added
// at the file's end as it is at that moment, under a lock (so two editors on
// one file keep each other's records), and reaches the operating system
// before the next key is read. Returns with the file closed. Ends the
// run (companions::end_run) with the file error when the file cannot be
// opened, a record cannot be written (the part of it that got in is cut off
// again) or the file cannot be closed.
// REQUIRES: the graphics mode is open and the help lines are drawn.
void edit_cursors(bool erase_file, EditorIo io);

}  // namespace curedit
