/*
 * Converts between a cursor's pixel array and its 135-byte planar record. Both directions find a
 * plane's two bytes through cursor_plane_offset, which keeps their layouts in step. Decoding stops
 * at the first fault, and decode_cursor_record merely drops the reason.
 */
#include "formats/cursor_record.h"

#include "formats/little_endian.h"

namespace formats {

CursorRecord encode_cursor_record(const CursorImage& image) {
  // Starts at zero because the loops only set bits; the padding and the sixteenth pixels keep this
  // value.
  CursorRecord record{};
  set_u16_le(record, kCursorWidthOffset, kCursorSizeWord);
  set_u16_le(record, kCursorHeightOffset, kCursorSizeWord);
  for (int r = 0; r < kCursorSize; ++r) {
    for (int c = 0; c < kCursorSize; ++c) {
      const unsigned colour =
          image.pixels[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      for (int p = 0; p < kCursorPlaneCount; ++p) {
        if ((colour >> p & 1u) == 0) continue;
        // Colour 5 in column 9 sets 0x40 in the second byte of planes 0 and 2.
        record[cursor_plane_offset(r, p) + static_cast<std::size_t>(c / 8)] |=
            static_cast<std::uint8_t>(0x80u >> (c % 8));
      }
    }
  }
  return record;
}

std::variant<CursorImage, CursorRecordFault> decode_cursor_record_or_fault(
    std::span<const std::uint8_t> record) {
  CursorRecordFault fault;
  // The default kind is kLength, so fault already describes this case. Past this point every plane
  // offset lies inside the record.
  if (record.size() != kCursorRecordSize) return fault;
  fault.width_minus_1 = get_u16_le(record, kCursorWidthOffset);
  fault.height_minus_1 = get_u16_le(record, kCursorHeightOffset);
  if (fault.width_minus_1 != kCursorSizeWord || fault.height_minus_1 != kCursorSizeWord) {
    fault.kind = CursorRecordFault::Kind::kSizeWords;
    return fault;
  }
  CursorImage image;
  for (int r = 0; r < kCursorSize; ++r) {
    for (int p = 0; p < kCursorPlaneCount; ++p) {
      const std::size_t at = cursor_plane_offset(r, p);
      // Tested before the plane's pixels are read, since the loop below stops at column 14 and
      // would miss this bit.
      if ((record[at + 1] & 1u) != 0) {
        fault.kind = CursorRecordFault::Kind::kSixteenthPixel;
        fault.row = r;
        fault.plane = p;
        return fault;
      }
      for (int c = 0; c < kCursorSize; ++c) {
        if ((record[at + static_cast<std::size_t>(c / 8)] >> (7 - c % 8) & 1u) != 0) {
          image.pixels[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] |=
              static_cast<std::uint8_t>(1u << p);
        }
      }
    }
  }
  return image;
}

std::optional<CursorImage> decode_cursor_record(std::span<const std::uint8_t> record) {
  std::variant<CursorImage, CursorRecordFault> decoded = decode_cursor_record_or_fault(record);
  if (CursorImage* image = std::get_if<CursorImage>(&decoded)) return *image;
  return std::nullopt;
}

}  // namespace formats
