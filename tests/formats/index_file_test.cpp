// Byte layout of the index file.
#include "formats/index_file.h"

#include <gtest/gtest.h>

namespace formats {
namespace {

// Checks the index file against bytes set by hand, then by a round trip, then with inputs that
// must be refused. The layout is a type byte for sorted, two bytes of lignes, four of cheksum and
// 300 slots of four, 7 + 4 * 300 = 1207 bytes in all, low byte first.
TEST(IndexFileTest, EncodesHeaderAndSlotsLittleEndian) {
  IndexFile index;
  index.sorted = false;
  index.lignes = 0x0302;
  index.cheksum = static_cast<std::int32_t>(0x87654321u);
  index.pos.fill(-1);
  index.pos[0] = 0x04030201;  // A = 1, offset 7
  index.pos[298] = 0;         // A = 299, offset 1199
  std::string bytes = encode_index_file(index);
  ASSERT_EQ(bytes.size(), 1207u);
  // The length is given because the first byte is zero, which would end a plain literal.
  EXPECT_EQ(bytes.substr(0, 7), std::string("\x00\x02\x03\x21\x43\x65\x87", 7));
  EXPECT_EQ(bytes.substr(7, 4), "\x01\x02\x03\x04");
  EXPECT_EQ(bytes.substr(11, 4), "\xFF\xFF\xFF\xFF");
  EXPECT_EQ(bytes.substr(1199, 4), std::string(4, '\0'));
  EXPECT_EQ(bytes.substr(1203, 4), "\xFF\xFF\xFF\xFF");  // A = 300
}

TEST(IndexFileTest, DecodesWhatItEncodes) {
  IndexFile index;
  index.sorted = true;
  index.lignes = 0xFFFF;
  index.cheksum = -2;
  for (int a = 1; a <= kIndexSlotCount; ++a) {
    // Entries up to 299 * 70001 = 20930299 reach into the fourth byte of a slot.
    index.pos[static_cast<std::size_t>(a - 1)] = a % 3 == 0 ? kNoEntry : a * 70001;
  }
  std::string bytes = encode_index_file(index);
  EXPECT_EQ(bytes[0], '\x01');
  std::optional<IndexFile> decoded = decode_index_file(bytes);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, index);
}

TEST(IndexFileTest, DecodeRefusesWrongSizeOrType) {
  const std::string good = encode_index_file(IndexFile{});
  std::string bad_type = good;
  bad_type[0] = '\x02';
  for (const std::string& bytes : {good.substr(0, 1206), good + '\0', bad_type, std::string()}) {
    EXPECT_FALSE(decode_index_file(bytes).has_value()) << bytes.size() << " bytes";
  }
}

}  // namespace
}  // namespace formats
