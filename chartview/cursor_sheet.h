// The picture of a cursor file, of any number of cursors: every cursor
// magnified on a grid, numbered in file order from 1, with a copy at its true size beside its
// number, in the colours in which curedit shows them: the EGA default palette with entry 0 set to
// hardware colour 7 (light grey), 12 to 0 (black) and 13 to 28 (dull red).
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

  // The sheet is drawn and written band by band, one band per row of
  // cursors (the first band also holds the caption; a sheet without cursors
  // is one band), so that a sheet of any length needs the memory of one.
  int band_count() const;
  // The sheet rows of band b: from band_top(b) to band_top(b + 1) - 1, the
  // last band ending with the sheet.
  int band_top(int b) const;
  int band_height(int b) const { return band_top(b + 1) - band_top(b); }
  int max_band_height() const;
  // The cursors of band b: from first_in_band(b), at most columns of them.
  int first_in_band(int b) const { return b * columns; }
  int count_in_band(int b) const;
};

// The most cursors one sheet holds: more would make it higher than a PNG
// can be (2^31 - 1 rows): 87,207,448. A cursor file that holds more is
// refused.
std::uint64_t max_sheet_cursors();

// REQUIRES: count <= max_sheet_cursors().
CursorSheetLayout layout_cursor_sheet(std::uint64_t count);
CursorSheetLayout layout_cursor_sheet(const std::vector<Cursor>& cursors);

// An image to draw bands of the sheet into: the sheet's width, as high as
// its highest band.
Image make_band_image(const CursorSheetLayout& layout);

// Draws band b of the sheet into the top band_height(b) rows of band (made
// by make_band_image). cursors are that band's, count_in_band(b) of them;
// caption, the line at the top of the sheet (the file and its count), is
// drawn in band 0.
void draw_cursor_band(Image& band, const CursorSheetLayout& layout, int b,
                      const std::vector<Cursor>& cursors, const std::string& caption);

}  // namespace viewer
