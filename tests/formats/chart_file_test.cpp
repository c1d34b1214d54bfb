// Byte layout of the chart file: known bytes of each region, and decoding
// what the composer wrote.
#include "formats/chart_file.h"

#include <gtest/gtest.h>

namespace formats {
namespace {

// Builds chart files in memory region by region, compares their bytes with known ones, and decodes
// them again. The append calls of ChartFile must come in file order: six header fields of 25
// bytes, a title of 15, nine legend entries of 16, the slot table from offset 309 with 3 bytes a
// slot, the text records, and a trailer of 2 bytes. A text's offset is known only once it is
// appended, so set_slot() fills in the slot afterwards. The two helpers supply the regions whose
// content matters little to a test.
std::array<LegendEntry, kLegendEntryCount> numbered_legend() {
  std::array<LegendEntry, kLegendEntryCount> legend{};
  for (std::size_t k = 0; k < legend.size(); ++k) {
    legend[k].bytes.fill('\0');
    legend[k].bytes[0] = static_cast<char>('1' + k);
    legend[k].bytes[15] = static_cast<char>(k + 5);
  }
  return legend;
}

// A chart of slot_count slots with the fixed regions filled.
ChartFile fixed_regions(std::size_t slot_count) {
  // Filled in file order, because each append puts its region behind the last; the texts and the
  // trailer are left to the caller.
  ChartFile chart;
  for (int r = 0; r < 6; ++r) chart.append_header_field("header " + std::to_string(r));
  chart.append_title_field("Title\r\n");
  chart.append_legend(numbered_legend());
  chart.append_empty_slots(slot_count);
  return chart;
}

TEST(ChartFileTest, SlotsAreLittleEndianAndEmptyIsFaFf09) {
  // Passes the length along, as an encoded slot may hold a zero byte that would otherwise end the
  // string.
  auto bytes = [](ChartSlot slot) {
    std::array<char, 3> encoded = encode_chart_slot(slot);
    return std::string(encoded.data(), encoded.size());
  };
  EXPECT_EQ(bytes(kEmptySlot), "\xFA\xFF\x09");
  EXPECT_EQ(bytes(ChartSlot{0x1234, 5}), "\x34\x12\x05");
  EXPECT_EQ(decode_chart_slot("\xFA\xFF\x09"), kEmptySlot);
  EXPECT_EQ(decode_chart_slot("\x34\x12\x05"), (ChartSlot{0x1234, 5}));
}

TEST(ChartFileTest, FixedRegionsSitAtTheirOffsets) {
  ChartFile chart;
  chart.append_header_field(std::string(30, 'h'));  // cut to 25, no NUL
  for (int r = 1; r < 6; ++r) chart.append_header_field("");
  chart.append_title_field("fourteen chars\r\n");
  chart.append_legend(numbered_legend());
  chart.append_empty_slots(3000);
  const std::string& bin = chart.bytes();
  ASSERT_EQ(bin.size(), 309u + 3 * 3000);
  // Byte 25 is the first of the next, empty field: a full header field runs right up to it.
  EXPECT_EQ(bin.substr(0, 26), std::string(25, 'h') + '\0');
  // Unlike a header field, the title keeps a NUL at its end: 14 characters and the NUL fill the 15
  // bytes, so the CR LF given is cut off.
  EXPECT_EQ(bin.substr(150, 15), std::string("fourteen chars\0", 15));
  // The explicit length is needed because the literal holds NULs, at the first of which the string
  // would stop.
  EXPECT_EQ(bin.substr(165, 16), std::string("1\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x05", 16));
  EXPECT_EQ(bin.substr(165 + 16 * 8, 16), std::string("9\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x0D", 16));
  EXPECT_EQ(bin.substr(309, 6), "\xFA\xFF\x09\xFA\xFF\x09");
  // The first text record follows the slot table.
  EXPECT_EQ(chart.append_text(NuclideText{"C12"}), 9309u);
  chart.set_slot(1, ChartSlot{9309, 2});
  // Slot 1 starts at 309 + 3 = 312, and 9309 is 0x245D, stored low byte first as 5D 24.
  EXPECT_EQ(chart.bytes().substr(312, 3), "\x5D\x24\x02");
  EXPECT_EQ(chart.bytes().substr(9309), "C12\r\n");
  EXPECT_EQ(encode_nuclide_text(NuclideText{"fourteen chars"}), "fourteen chars\r\n");
}

TEST(ChartFileTest, LimitsFollowFromSixteenBitPositions) {
  // 309 + 3 * 21742 = 65535, the highest position 16 bits can hold, so the first text can still be
  // pointed at; one more slot would push it to 65538.
  EXPECT_EQ(kMaxNuclideStates, 21742u);
  EXPECT_EQ(smallest_chart_file_size(0), 311u);
  EXPECT_EQ(smallest_chart_file_size(kMaxNuclideStates), 65537u);
  // The last record may begin at 65535 and take 14 characters and CR LF, with the 2 bytes of the
  // trailer behind it.
  EXPECT_EQ(kMaxChartFileSize, 65535u + 16 + 2);
}

TEST(ChartFileTest, DecodesTheRegionsThatWereComposed) {
  ChartFile chart = fixed_regions(4);
  std::size_t first = chart.append_text(NuclideText{"first text 14c"});
  std::size_t second = chart.append_text(NuclideText{" "});
  // The slots point at the texts crosswise, so decoding has to keep slot order apart from text
  // order.
  chart.set_slot(3, ChartSlot{static_cast<std::uint16_t>(first), 1});
  chart.set_slot(0, ChartSlot{static_cast<std::uint16_t>(second), 9});
  chart.append_trailer(ChartTrailer{{'\xAB', '\xCD'}});

  std::optional<ChartFileRegions> regions = decode_chart_file(chart.bytes(), 4);
  ASSERT_TRUE(regions.has_value());
  EXPECT_EQ(std::string(regions->header_fields[2].data(), 9), std::string("header 2\0", 9));
  EXPECT_EQ(std::string(regions->title_field.data(), 8), std::string("Title\r\n\0", 8));
  EXPECT_EQ(regions->legend, numbered_legend());
  // The colour is the entry's last byte, which numbered_legend() set to 8 + 5.
  EXPECT_EQ(regions->legend[8].colour(), 13);
  EXPECT_EQ(regions->slots, (std::vector<ChartSlot>{{static_cast<std::uint16_t>(second), 9},
                                                    kEmptySlot,
                                                    kEmptySlot,
                                                    {static_cast<std::uint16_t>(first), 1}}));
  // 309 + 3 * 4 = 321, where the first text was appended; the second follows 16 bytes later, at
  // 337.
  EXPECT_EQ(regions->text_area_offset, 321u);
  EXPECT_EQ(regions->text_area, "first text 14c\r\n \r\n");
  EXPECT_EQ(regions->trailer, (ChartTrailer{{'\xAB', '\xCD'}}));
  // Leaves out the trailer, which is no part of the text area.
  const std::size_t text_end = chart.size() - 2;
  EXPECT_EQ(nuclide_text_at(chart.bytes(), first, text_end), "first text 14c");
  EXPECT_EQ(nuclide_text_at(chart.bytes(), second, text_end), " ");
}

TEST(ChartFileTest, DecodeRefusesAFileTooShortForItsSlots) {
  ChartFile chart = fixed_regions(4);
  chart.append_trailer(ChartTrailer{});
  EXPECT_TRUE(decode_chart_file(chart.bytes(), 4).has_value());
  // The file has 309 + 12 + 2 = 323 bytes, and five slots would need 326.
  EXPECT_FALSE(decode_chart_file(chart.bytes(), 5).has_value());
  // One byte short: the slot table is whole, but only half of the trailer is there.
  EXPECT_FALSE(decode_chart_file(chart.bytes().substr(0, 309 + 12 + 1), 4).has_value());
  EXPECT_FALSE(decode_chart_file("", 0).has_value());
}

TEST(ChartFileTest, NuclideTextNeedsOneToFourteenCharactersAndCrLf) {
  struct Case {
    std::string_view bytes;
    std::optional<std::string_view> text;
  };
  // The entry with a NUL inside is given its length, since the literal alone would end after the
  // first letter.
  const Case cases[] = {
      {"abc\r\n", "abc"},
      {"fourteen chars\r\n", "fourteen chars"},
      {"fifteen chars!!\r\n", std::nullopt},
      {"\r\n", std::nullopt},
      {"abc\n", std::nullopt},
      {"abc\r", std::nullopt},
      {std::string_view("a\0c\r\n", 5), std::nullopt},
      {"abc", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nuclide_text_at(c.bytes, 0, c.bytes.size()), c.text) << c.bytes;
  }
  // The record must end by text_end, where the trailer begins.
  EXPECT_EQ(nuclide_text_at("abc\r\n", 0, 4), std::nullopt);
  // A position behind text_end gives no text either, so a slot pointing outside the text area is
  // answered without a record.
  EXPECT_EQ(nuclide_text_at("abc\r\n", 7, 5), std::nullopt);
}

}  // namespace
}  // namespace formats
