// Reading the host's cursor file IFILES\cursor.if0 in exactly the layout that
// curedit writes (formats/cursor_record.h): a plain sequence of cursor
// records, no header, count or trailer. Anything else is refused with the
// reason.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "chartview/refusal.h"
#include "formats/cursor_record.h"

namespace viewer {

using formats::kCursorRecordSize;

// A cursor's ColourCodes, pixels[row][column].
using Cursor = formats::CursorImage;

// Refuses a cursor file of this size: not a whole number of records.
[[nodiscard]] Check check_cursor_file_size(std::uint64_t size);

// The cursors of a cursor file, in file order, or its refusal.
Checked<std::vector<Cursor>> parse_cursor_file(std::string_view bytes);

// The cursors of whole records that stand in the file from cursor number
// first_index (0 = the first of the file) on, into cursors (resized to
// their count); or the refusal that names the first wrong cursor and its
// offset.
[[nodiscard]] Check parse_cursor_records(std::string_view bytes, std::uint64_t first_index,
                                         std::vector<Cursor>& cursors);

}  // namespace viewer
