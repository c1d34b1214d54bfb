// Planar capture of a screen rectangle; see planar.h.
#include "planar.h"

#include <algorithm>

#include "formats/little_endian.h"

namespace display {

// Writes the two size words, then builds the rows one after another, spreading each pixel's colour
// code over four bit planes. Reading through Framebuffer::pixel() makes parts beyond the screen
// come out as 0.
std::size_t capture_planar(const Framebuffer& screen, const Rect& rect,
                           std::span<std::uint8_t> out) {
  int left = std::min(rect.left, rect.right);
  int top = std::min(rect.top, rect.bottom);
  int width = std::max(rect.left, rect.right) - left + 1;
  int height = std::max(rect.top, rect.bottom) - top + 1;
  std::size_t pitch = planar_pitch(width);

  formats::set_u16_le(out, 0, static_cast<std::uint16_t>(width - 1));
  formats::set_u16_le(out, 2, static_cast<std::uint16_t>(height - 1));
  std::size_t row_start = 4;
  for (int y = 0; y < height; ++y) {
    // The loop below only ORs bits in, so old contents of out would otherwise show through.
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(row_start),
                static_cast<std::ptrdiff_t>(4 * pitch), std::uint8_t{0});
    for (int x = 0; x < width; ++x) {
      ColourCode code = screen.pixel(left + x, top + y);
      auto bit = static_cast<std::uint8_t>(0x80u >> (x % 8));
      std::size_t byte = static_cast<std::size_t>(x / 8);
      for (int plane = 3; plane >= 0; --plane) {
        if ((code >> plane) & 1) {
          // At width 15 the pitch is 2, so x = 9 with code 5 sets bit 0x40 in row bytes 3 (plane
          // 2) and 7 (plane 0).
          out[row_start + static_cast<std::size_t>(3 - plane) * pitch + byte] |= bit;
        }
      }
    }
    row_start += 4 * pitch;
  }
  return row_start;
}

}  // namespace display
