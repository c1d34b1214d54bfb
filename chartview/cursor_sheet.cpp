// The picture of a cursor file; see cursor_sheet.h.
#include "chartview/cursor_sheet.h"

#include <algorithm>
#include <string>

#include "chartview/png_stream.h"
#include "display/palette.h"
#include "formats/cursor_record.h"

namespace viewer {
namespace {

// Lays out a sheet of cursors by arithmetic and paints it one row of cursors at a time.
// layout_cursor_sheet fixes the columns, the top and the size; the layout's methods then derive
// each box from a cursor's number, in sheet coordinates. draw_cursor_band shifts those boxes up
// into an image no higher than the highest band. Pixel codes go in unchanged as palette indices.
constexpr int kMargin = 16;
constexpr int kTextScale = kSheetTextScale;
constexpr int kZoom = 10;
constexpr int kMaxColumns = 8;
constexpr int kSpacing = 24;  // between neighbouring cursors
constexpr int kLabelGap = 6;  // between a number and its magnified cursor

// The extra pixel closes the grid: 15 pixels at pitch 10 take 150, and the last line makes 151.
int magnified_size(int zoom) { return formats::kCursorSize * zoom + 1; }

int cell_width(int zoom) { return magnified_size(zoom) + kSpacing; }

// The head of a cell fits the taller of number and true-size copy: max(16, 15) + 6 + 151 + 24 =
// 197 rows at zoom 10.
int cell_height(int zoom) {
  return std::max(text_height(kTextScale), formats::kCursorSize) + kLabelGap +
         magnified_size(zoom) + kSpacing;
}

}  // namespace

std::vector<Rgb> cursor_palette() {
  display::Palette palette = display::Palette::ega_default();
  palette.set_entry(0, 7);
  palette.set_entry(12, 0);
  palette.set_entry(13, 28);
  std::vector<Rgb> colours;
  for (int code = 0; code < 16; ++code)
    colours.push_back(palette.rgb(static_cast<std::uint8_t>(code)));
  // These follow the 16 codes, so their order must match the indices 16, 17 and 18.
  colours.push_back({245, 245, 245});  // kSheetBackground
  colours.push_back({110, 110, 110});  // kSheetGrid
  colours.push_back({30, 30, 30});     // kSheetInk
  return colours;
}

Box CursorSheetLayout::magnified(int i) const {
  int column = i % columns;
  int row = i / columns;
  int x = kMargin + column * cell_width(zoom);
  int y = top + row * cell_height(zoom) + std::max(text_height(kTextScale), formats::kCursorSize) +
          kLabelGap;
  return {x, y, magnified_size(zoom), magnified_size(zoom)};
}

Box CursorSheetLayout::pixel(int i, int column, int row) const {
  Box all = magnified(i);
  return {all.x + 1 + column * zoom, all.y + 1 + row * zoom, zoom - 1, zoom - 1};
}

// Shares its bottom line with the number but is set to the right: it starts 136 pixels in, past
// even an eight-digit number, which is 128 wide.
Box CursorSheetLayout::true_size(int i) const {
  Box all = magnified(i);
  return {all.right() - formats::kCursorSize, all.y - kLabelGap - formats::kCursorSize,
          formats::kCursorSize, formats::kCursorSize};
}

Box CursorSheetLayout::label(int i) const {
  Box all = magnified(i);
  return {all.x, all.y - kLabelGap - text_height(kTextScale),
          text_width(std::to_string(i + 1), kTextScale), text_height(kTextScale)};
}

int CursorSheetLayout::band_count() const { return std::max((count + columns - 1) / columns, 1); }

int CursorSheetLayout::band_top(int b) const {
  if (b <= 0) return 0;
  // The last band ends with the margin of 16 instead of the spacing of 24, so after other bands it
  // has 189 rows, not 197.
  if (b >= band_count()) return height;
  return top + b * cell_height(zoom);
}

int CursorSheetLayout::max_band_height() const {
  int highest = 0;
  // The first band, the last and those between are the only heights that occur; band 1 stands for
  // the ones between.
  for (int b : {0, 1, band_count() - 1}) {
    if (b < band_count()) highest = std::max(highest, band_height(b));
  }
  return highest;
}

int CursorSheetLayout::count_in_band(int b) const {
  // With 10 cursors in 8 columns, band 1 holds 10 - 8 = 2.
  return std::clamp(count - first_in_band(b), 0, columns);
}

namespace {

int sheet_top() { return kMargin + text_height(kTextScale) + kSpacing; }

std::int64_t sheet_height(std::int64_t rows) {
  return sheet_top() + rows * cell_height(kZoom) - kSpacing + kMargin;
}

}  // namespace

std::uint64_t max_sheet_cursors() {
  // sheet_height(0) is the fixed part, 48 rows; the rest is divided by 197 and rounded down to
  // whole rows of cursors.
  std::int64_t rows = (kMaxPngHeight - sheet_height(0)) / cell_height(kZoom);
  return static_cast<std::uint64_t>(rows) * kMaxColumns;
}

CursorSheetLayout layout_cursor_sheet(std::uint64_t count) {
  CursorSheetLayout layout;
  layout.count = static_cast<int>(count);
  layout.zoom = kZoom;
  // At least one column even without cursors, since the row and band counts divide by it.
  layout.columns = std::clamp(layout.count, 1, kMaxColumns);
  int rows = (layout.count + layout.columns - 1) / layout.columns;
  layout.top = sheet_top();
  // One column alone would need 183 pixels; the sheet is never narrower than 432.
  layout.width =
      std::max(2 * kMargin + layout.columns * cell_width(kZoom) - kSpacing, 2 * kMargin + 400);
  layout.height = static_cast<int>(sheet_height(rows));
  return layout;
}

CursorSheetLayout layout_cursor_sheet(const std::vector<Cursor>& cursors) {
  return layout_cursor_sheet(cursors.size());
}

Image make_band_image(const CursorSheetLayout& layout) {
  return Image(layout.width, layout.max_band_height(), cursor_palette(), kSheetBackground);
}

void draw_cursor_band(Image& band, const CursorSheetLayout& layout, int b,
                      const std::vector<Cursor>& cursors, const std::string& caption) {
  // Sheet row y is band row y - shift.
  int shift = layout.band_top(b);
  auto moved = [shift](Box box) {
    box.y -= shift;
    return box;
  };
  band.fill({0, 0, band.width(), band.height()}, kSheetBackground);
  if (b == 0) band.text(kMargin, kMargin, caption, kSheetInk, kTextScale);
  for (int k = 0; k < layout.count_in_band(b); ++k) {
    int i = layout.first_in_band(b) + k;
    // cursors starts at this band's first one, so it is indexed by k, while i gives the place and
    // the number.
    const Cursor& cursor = cursors[static_cast<std::size_t>(k)];
    // The whole square is painted in the grid colour first; the pixels drawn over it are 9 wide at
    // pitch 10, which leaves the lines showing.
    band.fill(moved(layout.magnified(i)), kSheetGrid);
    Box label = moved(layout.label(i));
    band.text(label.x, label.y, std::to_string(i + 1), kSheetInk, kTextScale);
    Box small = moved(layout.true_size(i));
    for (int r = 0; r < formats::kCursorSize; ++r) {
      for (int c = 0; c < formats::kCursorSize; ++c) {
        std::uint8_t code = cursor.pixels[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        band.fill(moved(layout.pixel(i, c, r)), code);
        band.set(small.x + c, small.y + r, code);
      }
    }
  }
}

}  // namespace viewer
