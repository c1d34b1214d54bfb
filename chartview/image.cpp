// Indexed pictures; see image.h.
#include "chartview/image.h"

#include <algorithm>

#include "display/font8x8.h"

namespace viewer {

// Keeps a picture as one array of palette indices, row after row, and draws by overwriting them.
// The constructor turns negative sizes into 0 and sizes the array from the stored members, so
// width_ and height_ must stay declared before pixels_. Frames and both kinds of text come down to
// fill, whose clipping keeps them inside the picture; set makes its own check.
Image::Image(int width, int height, std::vector<Rgb> palette, std::uint8_t background)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      palette_(std::move(palette)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), background) {}

void Image::set(int x, int y, std::uint8_t index) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)] = index;
}

void Image::fill(const Box& box, std::uint8_t index) {
  int left = std::max(box.x, 0);
  int right = std::min(box.right(), width_);
  int top = std::max(box.y, 0);
  int bottom = std::min(box.bottom(), height_);
  for (int y = top; y < bottom; ++y) {
    auto start = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    // The max keeps the range from running backwards: a box at x -10, 5 wide, has left 0 and right
    // -5, and fills nothing.
    std::fill(start + left, start + std::max(left, right), index);
  }
}

std::vector<Box> frame_edges(const Box& box) {
  // Without this, a box 0 wide and 5 high would still give a left and a right edge.
  if (box.width <= 0 || box.height <= 0) return {};
  return {{box.x, box.y, box.width, 1},
          {box.x, box.bottom() - 1, box.width, 1},
          {box.x, box.y, 1, box.height},
          {box.right() - 1, box.y, 1, box.height}};
}

void Image::frame(const Box& box, std::uint8_t index) {
  for (const Box& edge : frame_edges(box)) fill(edge, index);
}

void Image::text(int x, int y, std::string_view text, std::uint8_t index, int scale) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cast keeps bytes 128-255 from becoming negative where char is signed.
    const display::Glyph& glyph = display::glyph_for(static_cast<unsigned char>(text[i]));
    int left = x + static_cast<int>(i) * display::kGlyphWidth * scale;
    for (int row = 0; row < display::kGlyphHeight; ++row) {
      for (int column = 0; column < display::kGlyphWidth; ++column) {
        if (display::glyph_ink(glyph, column, row)) {
          fill({left + column * scale, y + row * scale, scale, scale}, index);
        }
      }
    }
  }
}

void Image::text_upwards(int x, int y, std::string_view text, std::uint8_t index, int scale) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const display::Glyph& glyph = display::glyph_for(static_cast<unsigned char>(text[i]));
    // The row just below the glyph; font columns run upwards from it and font rows to the right.
    // With y 100 and scale 2 it is 101, so column 0 covers rows 99-100, and the next glyph starts
    // from 85.
    int start = y + 1 - static_cast<int>(i) * display::kGlyphWidth * scale;
    for (int row = 0; row < display::kGlyphHeight; ++row) {
      for (int column = 0; column < display::kGlyphWidth; ++column) {
        if (display::glyph_ink(glyph, column, row)) {
          fill({x + row * scale, start - (column + 1) * scale, scale, scale}, index);
        }
      }
    }
  }
}

int text_width(std::string_view text, int scale) {
  return static_cast<int>(text.size()) * display::kGlyphWidth * scale;
}

int text_height(int scale) { return display::kGlyphHeight * scale; }

}  // namespace viewer
