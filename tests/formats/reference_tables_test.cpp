// Byte layouts of Col2.if1, Fat.if1 and Check.if1.
#include "formats/reference_tables.h"

#include <gtest/gtest.h>

namespace formats {
namespace {

// Pins three binary layouts to exact bytes: nine-byte nuclide records, two-byte signed entries and
// a four-byte check file. Each is encoded and compared with a literal, then decoded, also from
// bytes that are too many or cut short. The two tables drop an incomplete entry at the end, while
// the trailer of the check file must be there in full. Literals with zero bytes are given their
// length, as a plain one would end at the first.
std::string bytes_of(const std::array<char, kNuclideRecordSize>& record) {
  return std::string(record.data(), record.size());
}

TEST(NuclideRecordTest, KnownBytes) {
  // State 5 takes bits 4 to 6 of byte 6 and the flag takes bit 7: 0x50 + 0x80 = 0xD0.
  NuclideRecord record{7, 8, 0x0A, 5, true};
  EXPECT_EQ(bytes_of(encode_nuclide_record(record)), std::string("\x07\x08\x0A\0\0\0\xD0\0\0", 9));
  EXPECT_EQ(bytes_of(encode_nuclide_record(NuclideRecord{255, 0, 0, 7, false})),
            std::string("\xFF\0\0\0\0\0\x70\0\0", 9));
}

TEST(NuclideRecordTest, DecodeReadsOnlyItsBits) {
  // Every opaque bit set: bytes 3-5, 7, 8, bits 4-7 of byte 2, bits 0-3 of 6.
  const std::string record("\x92\x8F\xF3\xFF\xFF\xFF\x5F\xFF\xFF", 9);
  // 0xF3 gives 3 from its low four bits; 0x5F gives 5 from bits 4 to 6, with bit 7 clear.
  EXPECT_EQ(decode_nuclide_record(record), (NuclideRecord{0x92, 0x8F, 0x03, 5, false}));
  EXPECT_EQ(decode_nuclide_record(std::string("\0\0\0\0\0\0\x80\0\0", 9)),
            (NuclideRecord{0, 0, 0, 0, true}));
}

TEST(NuclideRecordTest, Col2RoundTripsAndDropsAPartialRecord) {
  const std::vector<NuclideRecord> records = {
      {0, 1, 0, 0, false}, {1, 0, 15, 1, true}, {82, 126, 4, 7, false}};
  std::string bytes = encode_col2(records);
  ASSERT_EQ(bytes.size(), 27u);
  EXPECT_EQ(decode_col2(bytes), records);
  // 35 bytes are three records of nine and eight bytes left over.
  EXPECT_EQ(decode_col2(bytes + "12345678"), records);
  EXPECT_EQ(decode_col2(bytes.substr(0, 26)).size(), 2u);
  EXPECT_TRUE(decode_col2("").empty());
  EXPECT_EQ(nuclide_record_count(9 * 21743 + 8), 21743u);
}

TEST(NuclideRecordTest, TheStandInTablesOfStatesInTheirOrder) {
  // Any type with z, n and state: what else it holds is left out.
  struct State {
    int z;
    int n;
    int state;
    std::string text;
  };
  const std::vector<State> states = {{6, 6, 0, "C12"}, {73, 107, 1, "Ta180m"}, {255, 0, 7, ""}};
  // State 1 gives 0x10; the third byte and bit 7 stay 0, as State has nothing for them.
  EXPECT_EQ(encode_col2_of(states), std::string("\x06\x06\0\0\0\0\0\0\0"
                                                "\x49\x6B\0\0\0\0\x10\0\0"
                                                "\xFF\0\0\0\0\0\x70\0\0",
                                                27));
  EXPECT_EQ(encode_col2_of(std::vector<State>{}), "");
}

TEST(MassIndexTest, SignedLittleEndianEntries) {
  EXPECT_EQ(encode_fat({0x0201, 0x7FFF, -1}), "\x01\x02\xFF\x7F\xFF\xFF");
  EXPECT_EQ(decode_fat(std::string("\x01\x02\xFF\x7F\xFF\xFF\x05", 7)),
            (std::vector<std::int16_t>{0x0201, 0x7FFF, -1}));
}

TEST(MassIndexTest, ReadsThreeHundredEntriesAtMost) {
  std::vector<std::int16_t> first(320);
  // The largest entry, 319 * 70 = 22330, still fits in 16 signed bits.
  for (std::size_t a = 0; a < first.size(); ++a) first[a] = static_cast<std::int16_t>(a * 70);
  std::vector<std::int16_t> decoded = decode_fat(encode_fat(first));
  ASSERT_EQ(decoded.size(), 300u);
  EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), first.begin()));
}

TEST(CheckFileTest, TrailerIsBytesTwoAndThree) {
  const std::string check = encode_check_file(CheckFile{{'\x01', '\x02'}, {{'\xAB', '\xCD'}}});
  EXPECT_EQ(check, "\x01\x02\xAB\xCD");
  EXPECT_EQ(decode_chart_trailer(check), (ChartTrailer{{'\xAB', '\xCD'}}));
  EXPECT_EQ(decode_chart_trailer(check + "more"), (ChartTrailer{{'\xAB', '\xCD'}}));
  EXPECT_EQ(decode_chart_trailer(check.substr(0, 3)), std::nullopt);
}

}  // namespace
}  // namespace formats
