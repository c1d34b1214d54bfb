// Reading the cursor file; see cursor_file.h.
#include "chartview/cursor_file.h"

#include <span>
#include <string>
#include <variant>

#include "chartview/messages.h"
#include "common/fill.h"

namespace viewer {
namespace {

// Turns the bytes of a cursor file into pixel grids, or into a refusal that names the wrong
// cursor. The size check has to come first, because the record loop divides by the record size and
// would pass over leftover bytes. Each record is then viewed in place, without a copy, and
// decoded; the first fault stops the loop. An empty Check means accepted.
std::span<const std::uint8_t> record_bytes(std::string_view bytes, std::size_t i) {
  return std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())
      .subspan(i * kCursorRecordSize, kCursorRecordSize);
}

using companions::fill;

// cursor is the finished phrase saying where the record stands; it is set into the message for the
// fault.
std::string refusal_text(const std::string& cursor, const formats::CursorRecordFault& fault) {
  using Kind = formats::CursorRecordFault::Kind;
  switch (fault.kind) {
    case Kind::kSizeWords:
      return fill(messages::kBadSizeWords, {{"cursor", cursor},
                                            {"width", fault.width_minus_1},
                                            {"height", fault.height_minus_1},
                                            {"word", formats::kCursorSizeWord},
                                            {"side", formats::kCursorSize}});
    case Kind::kSixteenthPixel:
      return fill(messages::kSixteenthPixel, {{"cursor", cursor},
                                              {"row", fault.row},
                                              {"plane", fault.plane},
                                              {"side", formats::kCursorSize}});
    case Kind::kLength:
      break;
  }
  // Only whole records are decoded.
  return fill(messages::kNotWholeRecord, {{"cursor", cursor}});
}

}  // namespace

Check check_cursor_file_size(std::uint64_t size) {
  // An empty file passes, since 0 leaves no remainder, and gives a list without cursors.
  if (size % kCursorRecordSize != 0) {
    return Refusal{
        fill(messages::kNotWholeCursors, {{"size", size}, {"record", kCursorRecordSize}})};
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
  // Replaces whatever the vector held, so one vector can serve call after call. After a refusal it
  // still has count entries, not a shortened list.
  cursors.assign(count, Cursor{});
  for (std::size_t i = 0; i < count; ++i) {
    std::variant<Cursor, formats::CursorRecordFault> decoded =
        formats::decode_cursor_record_or_fault(record_bytes(bytes, i));
    if (const auto* fault = std::get_if<formats::CursorRecordFault>(&decoded)) {
      // Counted over the whole file, not over these bytes: with first_index 8 and i 1, index is 9,
      // reported as cursor 10 at an offset of 9 records.
      std::uint64_t index = first_index + i;
      return Refusal{refusal_text(
          fill(messages::kCursorAt, {{"number", index + 1}, {"offset", index * kCursorRecordSize}}),
          *fault)};
    }
    cursors[i] = std::get<Cursor>(decoded);
  }
  return std::nullopt;
}

}  // namespace viewer
