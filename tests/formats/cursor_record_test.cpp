// Byte layout of the cursor record: the known records, and decoding what
// was encoded.
#include "formats/cursor_record.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <variant>

namespace formats {
namespace {

// Pins the byte form of a 15 by 15 cursor in 16 colours: encoded records are compared with bytes
// written out by hand, then decoded back, and damaged ones must be refused with the right fault. A
// record holds two little-endian size words of 14, then eight bytes a row: two bytes for each
// colour plane, plane 3 first, with column 0 in the highest bit. The two decoders are held to the
// same verdict, one giving nullopt, the other the fault.
std::string hex(const CursorRecord& record, std::size_t offset, std::size_t size) {
  std::string out;
  char text[4];
  for (std::size_t i = offset; i < offset + size; ++i) {
    std::snprintf(text, sizeof text, "%02X ", record[i]);
    out += text;
  }
  // The space after the last byte goes, so size must be at least 1: pop_back needs a character.
  out.pop_back();
  return out;
}

// The row is the first index of pixels, though the column comes first in the arguments.
CursorImage with_pixel(int column, int row, std::uint8_t colour) {
  CursorImage image;
  image.pixels[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = colour;
  return image;
}

TEST(CursorRecordTest, KnownRecords) {
  struct Case {
    const char* what;
    CursorImage image;
    std::size_t row;
    const char* row_bytes;
  };
  // Colour 10 is 1010 in binary, so planes 3 and 1 are set; column 14 is bit 1 of a plane's second
  // byte, which gives 00 02 in those two places.
  const Case cases[] = {
      {"nothing painted", CursorImage{}, 0, "00 00 00 00 00 00 00 00"},
      {"pixel (0, 0), colour 15", with_pixel(0, 0, 15), 0, "80 00 80 00 80 00 80 00"},
      {"pixel (14, 0), colour 10", with_pixel(14, 0, 10), 0, "00 02 00 00 00 02 00 00"},
      {"pixel (8, 2), colour 13", with_pixel(8, 2, 13), 2, "00 80 00 80 00 00 00 80"},
  };
  for (const Case& c : cases) {
    CursorRecord record = encode_cursor_record(c.image);
    EXPECT_EQ(hex(record, 0, 4), "0E 00 0E 00") << c.what;
    EXPECT_EQ(hex(record, 4 + 8 * c.row, 8), c.row_bytes) << c.what;
    // Every other row is empty, and so is the padding.
    CursorRecord rest = record;
    std::fill_n(rest.begin(), 4, 0);
    // Row 2, for one, takes bytes 20 to 27.
    std::fill_n(rest.begin() + static_cast<long>(4 + 8 * c.row), 8, 0);
    EXPECT_EQ(rest, CursorRecord{}) << c.what;
  }
}

TEST(CursorRecordTest, DecodesWhatItEncodes) {
  CursorImage image;
  for (int r = 0; r < kCursorSize; ++r) {
    for (int c = 0; c < kCursorSize; ++c) {
      // Row 2, column 3 gets 29 % 16 = 13 while row 3, column 2 gets 33 % 16 = 1, so swapped axes
      // would show.
      image.pixels[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
          static_cast<std::uint8_t>((r * 7 + c * 3 + r * c) % 16);
    }
  }
  CursorRecord record = encode_cursor_record(image);
  EXPECT_EQ(decode_cursor_record(record), image);
  // The padding is not read.
  record[124] = 0x5A;
  record[134] = 0xFF;
  EXPECT_EQ(decode_cursor_record(record), image);
}

TEST(CursorRecordTest, DecodeRefusesWhatIsNoCursor) {
  const CursorRecord good = encode_cursor_record(with_pixel(3, 3, 12));
  auto changed = [&](std::size_t offset, std::uint8_t value) {
    CursorRecord record = good;
    record[offset] = value;
    return record;
  };
  const CursorRecord bad[] = {
      changed(0, 15),                 // width 16
      changed(3, 1),                  // height 270
      changed(4 + 8 * 6 + 1, 0x01),   // a sixteenth pixel in plane 3 of row 6
      changed(4 + 8 * 14 + 7, 0x01),  // and in plane 0 of row 14
  };
  for (const CursorRecord& record : bad) EXPECT_EQ(decode_cursor_record(record), std::nullopt);
  EXPECT_EQ(decode_cursor_record(std::span(good).first(134)), std::nullopt);
  EXPECT_TRUE(decode_cursor_record(good).has_value());
}

TEST(CursorRecordTest, DecodeNamesTheFirstFault) {
  using Kind = CursorRecordFault::Kind;
  // Pixel 14 sets bit 1 in every plane of row 14; the 0x03 below keeps that bit and adds bit 0,
  // the sixteenth pixel.
  const CursorRecord good = encode_cursor_record(with_pixel(14, 14, 15));
  auto changed = [&](std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
    CursorRecord record = good;
    for (auto [offset, value] : bytes) record[offset] = value;
    return record;
  };
  struct Case {
    const char* what;
    CursorRecord record;
    CursorRecordFault fault;
  };
  // The size words are judged first: with height 270 the stray bit in byte 5 goes unreported, and
  // row and plane stay 0.
  const Case cases[] = {
      {"width 16", changed({{0, 15}}), {Kind::kSizeWords, 15, 14, 0, 0}},
      {"height 270, and a stray pixel",
       changed({{3, 1}, {5, 0x01}}),
       {Kind::kSizeWords, 14, 270, 0, 0}},
      {"plane 3 of row 6", changed({{4 + 8 * 6 + 1, 0x01}}), {Kind::kSixteenthPixel, 14, 14, 6, 3}},
      {"plane 0 of row 14, beside pixel 14",
       changed({{4 + 8 * 14 + 7, 0x03}}),
       {Kind::kSixteenthPixel, 14, 14, 14, 0}},
      // Rows top down, and within a row plane 0 before plane 3.
      {"rows 9 and 2",
       changed({{4 + 8 * 9 + 7, 0x01}, {4 + 8 * 2 + 5, 0x01}}),
       {Kind::kSixteenthPixel, 14, 14, 2, 1}},
      {"planes 3 and 2 of row 4",
       changed({{4 + 8 * 4 + 1, 0x01}, {4 + 8 * 4 + 3, 0x01}}),
       {Kind::kSixteenthPixel, 14, 14, 4, 2}},
  };
  for (const Case& c : cases) {
    auto decoded = decode_cursor_record_or_fault(c.record);
    ASSERT_TRUE(std::holds_alternative<CursorRecordFault>(decoded)) << c.what;
    EXPECT_EQ(std::get<CursorRecordFault>(decoded), c.fault) << c.what;
    EXPECT_EQ(decode_cursor_record(c.record), std::nullopt) << c.what;
  }
  auto short_record = decode_cursor_record_or_fault(std::span(good).first(134));
  ASSERT_TRUE(std::holds_alternative<CursorRecordFault>(short_record));
  EXPECT_EQ(std::get<CursorRecordFault>(short_record).kind, Kind::kLength);
  auto decoded = decode_cursor_record_or_fault(good);
  ASSERT_TRUE(std::holds_alternative<CursorImage>(decoded));
  EXPECT_EQ(std::get<CursorImage>(decoded), with_pixel(14, 14, 15));
}

}  // namespace
}  // namespace formats
