// Reading the cursor file; see cursor_file.h.
#include "chartview/cursor_file.h"

#include <string>

#include "chartview/chart_file.h"

namespace viewer {
namespace {

unsigned word_at(std::string_view bytes, std::size_t offset) {
  return static_cast<unsigned char>(bytes[offset]) |
         (static_cast<unsigned>(static_cast<unsigned char>(bytes[offset + 1])) << 8);
}

}  // namespace

void check_cursor_file_size(std::uint64_t size) {
  if (size % kCursorRecordSize != 0) {
    throw Refusal(std::to_string(size) + " bytes are not a whole number of " +
                  std::to_string(kCursorRecordSize) + "-byte cursor records");
  }
}

std::vector<Cursor> parse_cursor_file(std::string_view bytes) {
  check_cursor_file_size(bytes.size());
  std::vector<Cursor> cursors;
  parse_cursor_records(bytes, 0, cursors);
  return cursors;
}

void parse_cursor_records(std::string_view bytes, std::uint64_t first_index,
                          std::vector<Cursor>& cursors) {
  std::size_t count = bytes.size() / kCursorRecordSize;
  cursors.assign(count, Cursor{});
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view record = bytes.substr(i * kCursorRecordSize, kCursorRecordSize);
    std::uint64_t index = first_index + i;
    std::string cursor = "cursor " + std::to_string(index + 1) + " (at offset " +
                         std::to_string(index * kCursorRecordSize) + ")";
    unsigned width = word_at(record, 0);
    unsigned height = word_at(record, 2);
    if (width != kCursorSize - 1 || height != kCursorSize - 1) {
      throw Refusal(cursor + " has the size words " + std::to_string(width) + ", " +
                    std::to_string(height) + ", not 14, 14 (15 x 15 pixels)");
    }
    for (int r = 0; r < kCursorSize; ++r) {
      std::string_view row = record.substr(kCursorRowsOffset + kCursorRowSize * r, kCursorRowSize);
      for (int plane = 0; plane < 4; ++plane) {
        // Planes stand in the order 3, 2, 1, 0.
        unsigned bits = word_at(row, static_cast<std::size_t>(2 * (3 - plane)));
        // The first byte holds pixels 0-7 from its top bit down, the second
        // pixels 8-14 and the unused sixteenth position in its bit 0.
        unsigned first = bits & 0xFF;
        unsigned second = bits >> 8;
        if ((second & 1) != 0) {
          throw Refusal(cursor + ", row " + std::to_string(r) + ", plane " + std::to_string(plane) +
                        " sets a sixteenth pixel (a cursor is 15 wide)");
        }
        unsigned sequence = (first << 8) | second;  // pixel c is bit 15 - c
        for (int c = 0; c < kCursorSize; ++c) {
          if (((sequence >> (15 - c)) & 1) != 0) {
            cursors[i].pixels[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] |=
                static_cast<std::uint8_t>(1u << plane);
          }
        }
      }
    }
  }
}

}  // namespace viewer
