// An indexed picture: every pixel is an index into the picture's own palette
// of RGB colours, the way the host's screen shows a ColourCode through its
// palette. Drawing is clipped to the picture: nothing is written outside it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "display/palette.h"

namespace viewer {

using display::Rgb;

// A rectangle of whole pixels: columns x to x + width - 1, rows y to
// y + height - 1.
struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  int right() const { return x + width; }    // first column past it
  int bottom() const { return y + height; }  // first row past it
  bool contains(int px, int py) const {
    return px >= x && px < right() && py >= y && py < bottom();
  }
  bool intersects(const Box& other) const {
    return x < other.right() && other.x < right() && y < other.bottom() && other.y < bottom();
  }
  // The middle pixel (the upper left of the four middle ones when even).
  int centre_x() const { return x + (width - 1) / 2; }
  int centre_y() const { return y + (height - 1) / 2; }
  friend bool operator==(const Box&, const Box&) = default;
};

// The four edges of box, one pixel wide (none for an empty box).
std::vector<Box> frame_edges(const Box& box);

class Image {
 public:
  // A picture filled with palette index background.
  // REQUIRES: width, height >= 0; 1 <= palette.size() <= 256.
  Image(int width, int height, std::vector<Rgb> palette, std::uint8_t background);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<Rgb>& palette() const { return palette_; }
  // The palette index at (x, y). REQUIRES: the pixel lies in the picture.
  std::uint8_t at(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
  }
  std::span<const std::uint8_t> row(int y) const {
    return std::span(pixels_).subspan(
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
        static_cast<std::size_t>(width_));
  }

  void set(int x, int y, std::uint8_t index);
  void fill(const Box& box, std::uint8_t index);
  // The four edges of box, one pixel wide.
  void frame(const Box& box, std::uint8_t index);
  // Text in the 8 x 8 bitmap font of the display layer, every font pixel a
  // square of scale x scale, with its top-left corner at (x, y); one glyph
  // cell of 8 scale pixels per byte. Only the ink is drawn.
  void text(int x, int y, std::string_view text, std::uint8_t index, int scale);
  // The same text turned a quarter left, read from the bottom up, with the
  // bottom-left corner of its first glyph at (x, y) (the pixel row y is the
  // last one drawn).
  void text_upwards(int x, int y, std::string_view text, std::uint8_t index, int scale);

 private:
  int width_;
  int height_;
  std::vector<Rgb> palette_;
  std::vector<std::uint8_t> pixels_;
};

// Width and height of text drawn at scale.
int text_width(std::string_view text, int scale);
int text_height(int scale);

}  // namespace viewer
