// The cursor file IFILES\cursor.if0 of the host software: a plain sequence
// of CursorRecords, in the order in which the cursors were accepted, with
// no header, count or trailer.
//
// CursorRecord, 135 bytes; all numbers are little-endian:
//
//   OFFSET  SIZE  FIELD           CONTENT
//   0       2     width_minus_1   14 (the width 15 less one)
//   2       2     height_minus_1  14 (the height 15 less one)
//   4       120   plane_rows      the 15 pixel rows, top row first, 8 bytes each
//   124     11    padding         zero
//
// A row of plane_rows holds four bit planes in the order plane 3, 2, 1, 0,
// two bytes each; plane p carries bit p of every pixel's ColourCode:
//
//   pixel c (0-14)  ->  bit 7 - (c % 8) of byte c / 8 of the plane
//
// bit 0 of the second byte is always 0. The first 124 bytes are thus the
// planar capture (display/planar.h) of the 15 x 15 preview area.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "display/framebuffer.h"
#include "display/planar.h"

namespace curedit {

inline constexpr std::string_view kCursorFolderPath = "IFILES";
inline constexpr std::string_view kCursorFilePath = "IFILES\\cursor.if0";

inline constexpr int kCursorSize = 15;
inline constexpr std::size_t kCursorImageSize = 124;
inline constexpr std::size_t kCursorPaddingSize = 11;
inline constexpr std::size_t kCursorRecordSize = 135;
static_assert(display::planar_image_size(kCursorSize, kCursorSize) == kCursorImageSize);
static_assert(kCursorImageSize + kCursorPaddingSize == kCursorRecordSize);

// The screen rectangle that holds the cursor at its true size: pixel (c, r)
// of the cursor is screen pixel (10 + c, 10 + r).
inline constexpr display::Rect kPreviewArea{10, 10, 24, 24};

using CursorRecord = std::array<std::uint8_t, kCursorRecordSize>;

// The record of the cursor now in the preview area of screen.
CursorRecord capture_cursor_record(const display::Framebuffer& screen);

}  // namespace curedit
