// Reading the host's cursor file IFILES\cursor.if0 in exactly the layout that
// curedit writes: a plain sequence of 135-byte records, no header, count or
// trailer. A record, numbers little-endian:
//
//   OFFSET  SIZE  FIELD
//   0       2     width - 1, always 14
//   2       2     height - 1, always 14
//   4       120   15 pixel rows, top row first, 8 bytes each
//   124     11    padding, not read
//
// A row holds four bit planes in the order plane 3, 2, 1, 0, two bytes each;
// plane p carries bit p of every pixel's ColourCode, and pixel c (0-14) is
// bit 7 - (c % 8) of byte c / 8 of the plane. Bit 0 of the second byte, a
// sixteenth pixel, is always clear.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace viewer {

inline constexpr int kCursorSize = 15;
inline constexpr std::size_t kCursorRecordSize = 135;
inline constexpr std::size_t kCursorRowSize = 8;
inline constexpr std::size_t kCursorRowsOffset = 4;

// A cursor's ColourCodes, pixels[row][column].
struct Cursor {
  std::array<std::array<std::uint8_t, kCursorSize>, kCursorSize> pixels{};
};

// Refuses a cursor file of this size: not a whole number of records.
void check_cursor_file_size(std::uint64_t size);

// The cursors of a cursor file, in file order, or throws Refusal.
std::vector<Cursor> parse_cursor_file(std::string_view bytes);

// The cursors of whole records that stand in the file from cursor number
// first_index (0 = the first of the file) on, into cursors (resized to
// their count), or throws Refusal naming the cursor and its offset.
void parse_cursor_records(std::string_view bytes, std::uint64_t first_index,
                          std::vector<Cursor>& cursors);

}  // namespace viewer
