// Reading the cursor file; see cursor_file.h.
#include "chartview/cursor_file.h"

#include <span>
#include <string>
#include <variant>

namespace viewer {
namespace {

std::span<const std::uint8_t> record_bytes(std::string_view bytes, std::size_t i) {
  return std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())
      .subspan(i * kCursorRecordSize, kCursorRecordSize);
}

std::string refusal_text(const std::string& cursor, const formats::CursorRecordFault& fault) {
  using Kind = formats::CursorRecordFault::Kind;
  switch (fault.kind) {
    case Kind::kSizeWords:
      return cursor + " has the size words " + std::to_string(fault.width_minus_1) + ", " +
             std::to_string(fault.height_minus_1) + ", not 14, 14 (15 x 15 pixels)";
    case Kind::kSixteenthPixel:
      return cursor + ", row " + std::to_string(fault.row) + ", plane " +
             std::to_string(fault.plane) + " sets a sixteenth pixel (a cursor is 15 wide)";
    case Kind::kLength:
      break;
  }
  // Only whole records are decoded.
  return cursor + " is not a whole record";
}

}  // namespace

Check check_cursor_file_size(std::uint64_t size) {
  if (size % kCursorRecordSize != 0) {
    return Refusal{std::to_string(size) + " bytes are not a whole number of " +
                   std::to_string(kCursorRecordSize) + "-byte cursor records"};
  }
  return std::nullopt;
}

Checked<std::vector<Cursor>> parse_cursor_file(std::string_view bytes) {
  if (Check refusal = check_cursor_file_size(bytes.size())) return *std::move(refusal);
  std::vector<Cursor> cursors;
  if (Check refusal = parse_cursor_records(bytes, 0, cursors)) return *std::move(refusal);
  return cursors;
}

Check parse_cursor_records(std::string_view bytes, std::uint64_t first_index,
                           std::vector<Cursor>& cursors) {
  std::size_t count = bytes.size() / kCursorRecordSize;
  cursors.assign(count, Cursor{});
  for (std::size_t i = 0; i < count; ++i) {
    std::variant<Cursor, formats::CursorRecordFault> decoded =
        formats::decode_cursor_record_or_fault(record_bytes(bytes, i));
    if (const auto* fault = std::get_if<formats::CursorRecordFault>(&decoded)) {
      std::uint64_t index = first_index + i;
      return Refusal{refusal_text("cursor " + std::to_string(index + 1) + " (at offset " +
                                      std::to_string(index * kCursorRecordSize) + ")",
                                  *fault)};
    }
    cursors[i] = std::get<Cursor>(decoded);
  }
  return std::nullopt;
}

}  // namespace viewer
