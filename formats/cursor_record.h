// The cursor file IFILES\cursor.if0 of the host: a plain sequence of
// CursorRecords, in the order in which the cursors were accepted, with no
// header, count or trailer.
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
// Bit 0 of the second byte, a sixteenth pixel, is always 0. The first 124
// bytes are thus the 16-colour planar image of the 15 x 15 cursor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace formats {

// The cursor file as the programs name it, a DOS path below the data
// directory (dosfs/dos_path.h), and its folder.
inline constexpr std::string_view kCursorFolderPath = "IFILES";
inline constexpr std::string_view kCursorFilePath = "IFILES\\cursor.if0";

inline constexpr int kCursorSize = 15;
inline constexpr std::uint16_t kCursorSizeWord = kCursorSize - 1;
inline constexpr std::size_t kCursorWidthOffset = 0;
inline constexpr std::size_t kCursorHeightOffset = 2;
inline constexpr std::size_t kCursorRowsOffset = 4;
inline constexpr int kCursorPlaneCount = 4;
inline constexpr std::size_t kCursorPlaneSize = 2;
inline constexpr std::size_t kCursorRowSize = kCursorPlaneCount * kCursorPlaneSize;
inline constexpr std::size_t kCursorImageSize = kCursorRowsOffset + kCursorRowSize * kCursorSize;
inline constexpr std::size_t kCursorPaddingSize = 11;
inline constexpr std::size_t kCursorRecordSize = kCursorImageSize + kCursorPaddingSize;
static_assert(kCursorImageSize == 124 && kCursorRecordSize == 135);

// Offset in a record of the two bytes of plane p (0-3) of row r (0-14).
constexpr std::size_t cursor_plane_offset(int r, int p) {
  return kCursorRowsOffset + kCursorRowSize * static_cast<std::size_t>(r) +
         kCursorPlaneSize * static_cast<std::size_t>(kCursorPlaneCount - 1 - p);
}
static_assert(cursor_plane_offset(0, 3) == 4 && cursor_plane_offset(14, 0) == 122);

using CursorRecord = std::array<std::uint8_t, kCursorRecordSize>;

// A cursor's ColourCodes (0-15), pixels[row][column].
struct CursorImage {
  std::array<std::array<std::uint8_t, kCursorSize>, kCursorSize> pixels{};

  bool operator==(const CursorImage&) const = default;
};

// The record of image, padding zero. Bits above bit 3 of a pixel are not
// stored.
CursorRecord encode_cursor_record(const CursorImage& image);

// Why a record is no cursor. The record is read in this order: its length,
// the two size words, then the rows top down and within a row planes 0 to 3;
// the first fault found is the one reported.
struct CursorRecordFault {
  enum class Kind { kLength, kSizeWords, kSixteenthPixel };
  Kind kind = Kind::kLength;
  std::uint16_t width_minus_1 = 0;   // kSizeWords and kSixteenthPixel
  std::uint16_t height_minus_1 = 0;  // kSizeWords and kSixteenthPixel
  int row = 0;                       // kSixteenthPixel: 0-14
  int plane = 0;                     // kSixteenthPixel: 0-3

  bool operator==(const CursorRecordFault&) const = default;
};

// The image of a record, or its first fault. The padding is not read.
std::variant<CursorImage, CursorRecordFault> decode_cursor_record_or_fault(
    std::span<const std::uint8_t> record);

// The image of a record; nullopt when record is not 135 bytes long, its size
// words are not 14, 14, or it sets a sixteenth pixel.
std::optional<CursorImage> decode_cursor_record(std::span<const std::uint8_t> record);

}  // namespace formats
