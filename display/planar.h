// Capture of a screen rectangle as an image in the 16-colour planar layout,
// the form in which the host software stores small pictures (its cursors).
//
// The image is, numbers little-endian:
//
//   OFFSET  SIZE                 FIELD
//   0       2                    width - 1
//   2       2                    height - 1
//   4       height * 4 * pitch   the rows, top row first
//
// where pitch = (width + 7) / 8 bytes. A row holds the four bit planes in
// the order plane 3, plane 2, plane 1, plane 0, pitch bytes each; plane p
// carries bit p of every pixel's ColourCode. Within a plane the pixels run
// from left to right starting at the most significant bit of the first
// byte:
//
//   pixel c of the row  ->  bit 7 - (c % 8) of byte c / 8 of the plane
//
// and the unused low bits of the last byte are 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/cursor_record.h"
#include "framebuffer.h"

namespace display {

// Bytes of one plane of one row of an image width pixels wide.
constexpr std::size_t planar_pitch(int width) { return (static_cast<std::size_t>(width) + 7) / 8; }

// Bytes of the image of a rectangle width x height.
constexpr std::size_t planar_image_size(int width, int height) {
  return 4 + static_cast<std::size_t>(height) * 4 * planar_pitch(width);
}

// The image of a cursor-sized rectangle is the image part of a cursor
// record: same size words, row size and plane order.
static_assert(planar_pitch(formats::kCursorSize) == formats::kCursorPlaneSize);
static_assert(4 * planar_pitch(formats::kCursorSize) == formats::kCursorRowSize);
static_assert(planar_image_size(formats::kCursorSize, formats::kCursorSize) ==
              formats::kCursorImageSize);

// Writes the image of rect (corners in either order; pixels outside the
// screen count as 0) to the start of out and returns its size; the rest of
// out is left as it was.
// REQUIRES: out.size() >= planar_image_size(width, height) of rect.
std::size_t capture_planar(const Framebuffer& screen, const Rect& rect,
                           std::span<std::uint8_t> out);

}  // namespace display
