// The 640 x 350 16-colour screen held in memory, with the drawing
// operations of the programs that draw on it.
//
// Coordinates are pixels from the top-left corner, x to the right and y
// downwards. A Rect (left, top)-(right, bottom) includes both edges; its
// corners may be given in either order. Every operation is clipped to the
// screen: what falls outside is not drawn, and nothing outside is read.
//
// Outlines, pixels and text are drawn in a WriteMode: kCopy replaces a
// pixel with the drawing colour, kXor combines the two by exclusive or, so
// that drawing the same thing twice in kXor restores the screen. Filled
// rectangles always replace.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "palette.h"

namespace display {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class WriteMode { kCopy, kXor };

class Framebuffer {
 public:
  // A cleared screen: every pixel ColourCode 0.
  Framebuffer();

  static bool contains(int x, int y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
  }

  // The pixel at (x, y); 0 outside the screen.
  ColourCode pixel(int x, int y) const;
  // Every pixel set to colour.
  void clear(ColourCode colour = 0);

  // Writes one pixel (low 4 bits of colour) in mode.
  void set_pixel(int x, int y, ColourCode colour, WriteMode mode = WriteMode::kCopy);
  // A solid line one pixel wide along the four edges of rect. Every pixel
  // of the outline is written exactly once, also for a rectangle one pixel
  // wide or high, so that an outline drawn twice in kXor leaves no trace.
  void draw_rectangle(const Rect& rect, ColourCode colour, WriteMode mode = WriteMode::kCopy);
  // Every pixel of rect set to colour.
  void fill_rectangle(const Rect& rect, ColourCode colour);

  // The pixels row by row, top row first: pixel (x, y) is at
  // y * kScreenWidth + x.
  std::span<const ColourCode> pixels() const { return pixels_; }

  friend bool operator==(const Framebuffer&, const Framebuffer&) = default;

 private:
  std::vector<ColourCode> pixels_;
};

// The screen as 32-bit pixels 0xAARRGGBB (alpha 0xFF), row by row, shown
// through palette. REQUIRES: out.size() == kScreenWidth * kScreenHeight.
void render_argb(const Framebuffer& screen, const Palette& palette, std::span<std::uint32_t> out);

}  // namespace display
