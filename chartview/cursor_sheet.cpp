// The picture of a cursor file; see cursor_sheet.h.
#include "chartview/cursor_sheet.h"

#include <algorithm>
#include <string>

#include "display/palette.h"

namespace viewer {
namespace {

constexpr int kMargin = 16;
constexpr int kTextScale = kSheetTextScale;
constexpr int kZoom = 10;
constexpr int kMaxColumns = 8;
constexpr int kSpacing = 24;  // between neighbouring cursors
constexpr int kLabelGap = 6;  // between a number and its magnified cursor

int magnified_size(int zoom) { return kCursorSize * zoom + 1; }

int cell_width(int zoom) { return magnified_size(zoom) + kSpacing; }

int cell_height(int zoom) {
  return std::max(text_height(kTextScale), kCursorSize) + kLabelGap + magnified_size(zoom) +
         kSpacing;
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
  colours.push_back({245, 245, 245});  // kSheetBackground
  colours.push_back({110, 110, 110});  // kSheetGrid
  colours.push_back({30, 30, 30});     // kSheetInk
  return colours;
}

Box CursorSheetLayout::magnified(int i) const {
  int column = i % columns;
  int row = i / columns;
  int x = kMargin + column * cell_width(zoom);
  int y =
      top + row * cell_height(zoom) + std::max(text_height(kTextScale), kCursorSize) + kLabelGap;
  return {x, y, magnified_size(zoom), magnified_size(zoom)};
}

Box CursorSheetLayout::pixel(int i, int column, int row) const {
  Box all = magnified(i);
  return {all.x + 1 + column * zoom, all.y + 1 + row * zoom, zoom - 1, zoom - 1};
}

Box CursorSheetLayout::true_size(int i) const {
  Box all = magnified(i);
  return {all.right() - kCursorSize, all.y - kLabelGap - kCursorSize, kCursorSize, kCursorSize};
}

Box CursorSheetLayout::label(int i) const {
  Box all = magnified(i);
  return {all.x, all.y - kLabelGap - text_height(kTextScale),
          text_width(std::to_string(i + 1), kTextScale), text_height(kTextScale)};
}

CursorSheetLayout layout_cursor_sheet(const std::vector<Cursor>& cursors) {
  CursorSheetLayout layout;
  layout.count = static_cast<int>(cursors.size());
  layout.zoom = kZoom;
  layout.columns = std::clamp(layout.count, 1, kMaxColumns);
  int rows = (layout.count + layout.columns - 1) / layout.columns;
  layout.top = kMargin + text_height(kTextScale) + kSpacing;
  layout.width =
      std::max(2 * kMargin + layout.columns * cell_width(kZoom) - kSpacing, 2 * kMargin + 400);
  layout.height = layout.top + rows * cell_height(kZoom) - kSpacing + kMargin;
  return layout;
}

Image draw_cursor_sheet(const std::vector<Cursor>& cursors, const CursorSheetLayout& layout,
                        const std::string& caption) {
  Image image(layout.width, layout.height, cursor_palette(), kSheetBackground);
  image.text(kMargin, kMargin, caption, kSheetInk, kTextScale);
  for (int i = 0; i < layout.count; ++i) {
    const Cursor& cursor = cursors[static_cast<std::size_t>(i)];
    image.fill(layout.magnified(i), kSheetGrid);
    Box label = layout.label(i);
    image.text(label.x, label.y, std::to_string(i + 1), kSheetInk, kTextScale);
    Box small = layout.true_size(i);
    for (int r = 0; r < kCursorSize; ++r) {
      for (int c = 0; c < kCursorSize; ++c) {
        std::uint8_t code = cursor.pixels[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        image.fill(layout.pixel(i, c, r), code);
        image.set(small.x + c, small.y + r, code);
      }
    }
  }
  return image;
}

}  // namespace viewer
