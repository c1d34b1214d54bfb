// The in-memory screen and its drawing operations; see framebuffer.h.
#include "framebuffer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace display {

namespace {

// Holds the screen as one colour code per pixel in a single row-by-row vector. Drawing changes
// only these codes; render_argb() later turns them into 32-bit colours through a palette. offset()
// checks no range, so its callers first test contains() or clip their rectangle. Each write masks
// the colour to 4 bits, which keeps stored codes within 0-15.
constexpr std::size_t kPixelCount = std::size_t{kScreenWidth} * kScreenHeight;

// Pixel (3, 2) is at 2 * 640 + 3 = 1283.
std::size_t offset(int x, int y) {
  return static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x);
}

Rect normalised(const Rect& rect) {
  return Rect{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
              std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

}  // namespace

Framebuffer::Framebuffer() : pixels_(kPixelCount, 0) {}

ColourCode Framebuffer::pixel(int x, int y) const {
  return contains(x, y) ? pixels_[offset(x, y)] : ColourCode{0};
}

void Framebuffer::clear(ColourCode colour) {
  std::fill(pixels_.begin(), pixels_.end(), static_cast<ColourCode>(colour & 0x0F));
}

void Framebuffer::set_pixel(int x, int y, ColourCode colour, WriteMode mode) {
  if (!contains(x, y)) return;
  ColourCode& target = pixels_[offset(x, y)];
  colour &= 0x0F;
  target = mode == WriteMode::kXor ? static_cast<ColourCode>(target ^ colour) : colour;
}

void Framebuffer::draw_rectangle(const Rect& rect, ColourCode colour, WriteMode mode) {
  Rect r = normalised(rect);
  for (int x = r.left; x <= r.right; ++x) set_pixel(x, r.top, colour, mode);
  // With top equal to bottom both edges are the same row, and a second kXor pass would erase the
  // first.
  if (r.bottom != r.top) {
    for (int x = r.left; x <= r.right; ++x) set_pixel(x, r.bottom, colour, mode);
  }
  // The side edges without the corners, which the top and bottom edges
  // have drawn already.
  for (int y = r.top + 1; y < r.bottom; ++y) {
    set_pixel(r.left, y, colour, mode);
    if (r.right != r.left) set_pixel(r.right, y, colour, mode);
  }
}

void Framebuffer::fill_rectangle(const Rect& rect, ColourCode colour) {
  Rect r = normalised(rect);
  int left = std::max(r.left, 0);
  int right = std::min(r.right, kScreenWidth - 1);
  int top = std::max(r.top, 0);
  int bottom = std::min(r.bottom, kScreenHeight - 1);
  // Clipping leaves a rectangle that lies wholly outside with its edges crossed: left 700 and
  // right 710 become 700 and 639. Going on would hand std::fill a reversed range.
  if (left > right || top > bottom) return;
  colour &= 0x0F;
  for (int y = top; y <= bottom; ++y) {
    // The right edge is inclusive but the end of std::fill is not, hence the + 1.
    std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(offset(left, y)),
              pixels_.begin() + static_cast<std::ptrdiff_t>(offset(right, y)) + 1, colour);
  }
}

void render_argb(const Framebuffer& screen, const Palette& palette, std::span<std::uint32_t> out) {
  // Converting the 16 entries once leaves a plain table lookup for each of the 224000 pixels.
  std::array<std::uint32_t, kPaletteSize> argb{};
  for (int code = 0; code < kPaletteSize; ++code) {
    Rgb rgb = palette.rgb(static_cast<ColourCode>(code));
    argb[static_cast<std::size_t>(code)] =
        0xFF000000u | (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) | rgb.blue;
  }
  std::span<const ColourCode> pixels = screen.pixels();
  std::size_t count = std::min(pixels.size(), out.size());
  for (std::size_t i = 0; i < count; ++i) out[i] = argb[pixels[i] & 0x0F];
}

}  // namespace display
