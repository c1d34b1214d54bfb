// Byte layout of the index file.
#include "okapix/index/index_file.h"

#include <gtest/gtest.h>

namespace okapix {
namespace {

// Checks chosen bytes of one encoded index: a type byte, lignes, cheksum and 300 four-byte slots,
// low byte first. The slot for A starts at 7 + 4 * (A - 1), which puts A = 299 at 1199.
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
  EXPECT_EQ(bytes.substr(0, 7), std::string("\x00\x02\x03\x21\x43\x65\x87", 7));
  EXPECT_EQ(bytes.substr(7, 4), "\x01\x02\x03\x04");
  EXPECT_EQ(bytes.substr(11, 4), "\xFF\xFF\xFF\xFF");
  EXPECT_EQ(bytes.substr(1199, 4), std::string(4, '\0'));
  EXPECT_EQ(bytes.substr(1203, 4), "\xFF\xFF\xFF\xFF");  // A = 300
}

}  // namespace
}  // namespace okapix
