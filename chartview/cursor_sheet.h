// The picture of a cursor file: every cursor magnified on a grid, numbered
// in file order from 1, with a copy at its true size beside its number, in
// the colours in which curedit shows them: the EGA default palette with
// entry 0 set to hardware colour 7 (light grey), 12 to 0 (black) and 13 to
// 28 (dull red).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chartview/cursor_file.h"
#include "chartview/image.h"

namespace viewer {

// Palette indices of the sheet beside the ColourCodes 0-15.
inline constexpr std::uint8_t kSheetBackground = 16;
inline constexpr std::uint8_t kSheetGrid = 17;
inline constexpr std::uint8_t kSheetInk = 18;

// Scale of the font: every font pixel is a square of this many pixels.
inline constexpr int kSheetTextScale = 2;

// The palette of the sheet: entry c (0-15) shows ColourCode c as curedit does.
std::vector<Rgb> cursor_palette();

struct CursorSheetLayout {
  int width = 0;
  int height = 0;
  int count = 0;
  int columns = 0;  // cursors per row of the sheet
  int zoom = 0;     // pitch of a magnified pixel; pixels are zoom - 1 wide

  // The magnified cursor number i (0 = first in the file): its pixels with
  // the one-pixel grid lines around them.
  Box magnified(int i) const;
  // Magnified pixel (column, row) of cursor i.
  Box pixel(int i, int column, int row) const;
  // The cursor at its true size, 15 x 15.
  Box true_size(int i) const;
  // Where the number of cursor i (i + 1) is written, as wide as its text.
  Box label(int i) const;

  int top = 0;  // the first row of cursors begins here
};

CursorSheetLayout layout_cursor_sheet(const std::vector<Cursor>& cursors);

// caption: the line at the top of the sheet (the file and its count).
Image draw_cursor_sheet(const std::vector<Cursor>& cursors, const CursorSheetLayout& layout,
                        const std::string& caption);

}  // namespace viewer
