// The chart file ("personal\\" + name + ".bin"): six header texts, a title,
// a legend of nine colour classes and, for every nuclide state of
// Refdata\Col2.if1, a slot giving its legend class and the position of its
// short text. n is the number of nuclide states (records of Col2.if1), T the
// total length of the text records; all numbers are little-endian.
//
//   OFFSET           SIZE  FIELD
//   0                150   header block: 6 header fields of 25 bytes, field
//                          r (0-5) at 25 r
//   150              15    title field
//   165              144   legend: 9 LegendEntry records, entry k (1-9) at
//                          165 + 16 (k - 1)
//   309              3 n   slot table: ChartSlot i (0 to n - 1) at 309 + 3 i
//   309 + 3 n        T     text area: NuclideText records, in the order of
//                          the data lines that assigned them
//   309 + 3 n + T    2     ChartTrailer
//
// The file has no magic number, count or checksum: n comes from Col2.if1.
//
// Header field: the text after the leading '-' of a header line, up to its
// first CR and 25 bytes at most; a shorter text is followed by zero bytes.
// Title field: the first 14 bytes of the title line, its line end included,
// then zero bytes; byte 14 is always zero.
//
// LegendEntry:
//   OFFSET  SIZE  FIELD
//   0       14    legend text (line end bytes included), zero bytes after it
//   14      1     zero
//   15      1     ColourCode, the host's palette index
//
// ChartSlot:
//   OFFSET  SIZE  FIELD
//   0       2     position: offset in this file of the slot's NuclideText,
//                 unsigned
//   2       1     legend entry number, 1-9
// An empty slot is FA FF 09: position 0xFFFA, legend entry 9.
//
// NuclideText: 1 to 14 characters without CR, LF or zero byte, then CR LF.
// ChartTrailer: bytes 2 and 3 of Refdata\Check.if1, unchanged.
//
// Positions are 16 bits wide: the slot table must end by offset 65,536 (so
// n is 21,742 at most) and every text record must begin below it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

using ColourCode = std::uint8_t;
inline constexpr int kColourCodeCount = 16;

inline constexpr std::size_t kHeaderFieldCount = 6;
inline constexpr std::size_t kHeaderFieldSize = 25;
inline constexpr std::size_t kTitleFieldOffset = kHeaderFieldCount * kHeaderFieldSize;
inline constexpr std::size_t kTitleFieldSize = 15;
inline constexpr std::size_t kTitleTextSize = 14;
inline constexpr std::size_t kLegendOffset = kTitleFieldOffset + kTitleFieldSize;
inline constexpr std::size_t kLegendEntryCount = 9;
inline constexpr std::size_t kLegendEntrySize = 16;
inline constexpr std::size_t kLegendTextSize = 14;
inline constexpr std::size_t kLegendColourByte = 15;
inline constexpr std::size_t kSlotTableOffset =
    kLegendOffset + kLegendEntryCount * kLegendEntrySize;
inline constexpr std::size_t kChartSlotSize = 3;
inline constexpr std::size_t kNuclideTextMax = 14;
inline constexpr std::size_t kNuclideTextEndSize = 2;  // CR LF
inline constexpr std::size_t kChartTrailerSize = 2;
// Positions in a chart file are 16-bit numbers.
inline constexpr std::size_t kChartAddressLimit = 65536;

static_assert(kTitleFieldOffset == 150);
static_assert(kLegendOffset == 165);
static_assert(kSlotTableOffset == 309);
static_assert(kTitleTextSize < kTitleFieldSize && kLegendTextSize < kLegendColourByte);

constexpr std::size_t header_field_offset(std::size_t r) { return kHeaderFieldSize * r; }

constexpr std::size_t legend_entry_offset(int k) {
  return kLegendOffset + kLegendEntrySize * static_cast<std::size_t>(k - 1);
}
static_assert(legend_entry_offset(9) + kLegendEntrySize == kSlotTableOffset);

constexpr std::size_t chart_slot_offset(std::size_t i) {
  return kSlotTableOffset + kChartSlotSize * i;
}
static_assert(chart_slot_offset(1) == 312);

// The most nuclide states a chart file can address: its slot table must end
// by offset 65,536.
inline constexpr std::size_t kMaxNuclideStates =
    (kChartAddressLimit - kSlotTableOffset) / kChartSlotSize;
static_assert(kMaxNuclideStates == 21742);
static_assert(chart_slot_offset(kMaxNuclideStates) <= kChartAddressLimit);
static_assert(chart_slot_offset(kMaxNuclideStates + 1) > kChartAddressLimit);

// The smallest chart file of n slots (no texts) and the longest of any: the
// last text record begins below the address limit.
constexpr std::size_t smallest_chart_file_size(std::size_t n) {
  return chart_slot_offset(n) + kChartTrailerSize;
}
inline constexpr std::size_t kMaxChartFileSize =
    kChartAddressLimit - 1 + kNuclideTextMax + kNuclideTextEndSize + kChartTrailerSize;
static_assert(kMaxChartFileSize == 65553);

struct ChartSlot {
  std::uint16_t position = 0;
  std::uint8_t legend_entry = 0;

  bool operator==(const ChartSlot&) const = default;
};
// The legend entry of a data line's colour digit 0, and of an empty slot.
inline constexpr std::uint8_t kDefaultLegendEntry = 9;
inline constexpr ChartSlot kEmptySlot{0xFFFA, kDefaultLegendEntry};

std::array<char, kChartSlotSize> encode_chart_slot(ChartSlot slot);
// REQUIRES: bytes.size() >= kChartSlotSize; the first three bytes are read.
ChartSlot decode_chart_slot(std::string_view bytes);

struct LegendEntry {
  std::array<char, kLegendEntrySize> bytes{};

  // The text bytes (kLegendTextSize) and the colour code.
  std::string_view text() const { return std::string_view(bytes.data(), kLegendTextSize); }
  ColourCode colour() const { return static_cast<ColourCode>(bytes[kLegendColourByte]); }
  bool operator==(const LegendEntry&) const = default;
};

struct NuclideText {
  std::string characters;  // 1 to 14, no CR, LF or zero byte
};

// The record of text as it stands in the text area: its characters, CR LF.
std::string encode_nuclide_text(const NuclideText& text);

struct ChartTrailer {
  std::array<char, kChartTrailerSize> bytes{};

  bool operator==(const ChartTrailer&) const = default;
};

// A chart file composed in memory: the fixed regions are appended in file
// order, slots are overwritten in place and texts appended behind them.
class ChartFile {
 public:
  // text is cut to 25 bytes and followed by zero bytes.
  void append_header_field(std::string_view text);
  // line is cut to 14 bytes and followed by zero bytes.
  void append_title_field(std::string_view line);
  void append_legend(const std::array<LegendEntry, kLegendEntryCount>& entries);
  void append_empty_slots(std::size_t count);
  // REQUIRES: i < slot_count().
  void set_slot(std::size_t i, ChartSlot slot);
  // Appends the record; returns its position.
  std::size_t append_text(const NuclideText& text);
  void append_trailer(const ChartTrailer& trailer);

  std::size_t slot_count() const { return slot_count_; }
  std::size_t size() const { return bytes_.size(); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::size_t slot_count_ = 0;
};

// The regions of a chart file of slot_count slots, as stored.
struct ChartFileRegions {
  std::array<std::array<char, kHeaderFieldSize>, kHeaderFieldCount> header_fields{};
  std::array<char, kTitleFieldSize> title_field{};
  std::array<LegendEntry, kLegendEntryCount> legend{};  // legend[k - 1] is entry k
  std::vector<ChartSlot> slots;
  std::size_t text_area_offset = 0;
  std::string_view text_area;  // into the decoded bytes
  ChartTrailer trailer;
};

// Splits bytes into the regions of a chart file of slot_count slots; nullopt
// when bytes is shorter than smallest_chart_file_size(slot_count). Nothing is
// checked beyond that: slots and texts are as found.
std::optional<ChartFileRegions> decode_chart_file(std::string_view bytes, std::size_t slot_count);

// The characters of the NuclideText that begins at position, when a record
// of 1 to 14 characters ended by CR LF begins there and ends by text_end;
// nullopt otherwise.
std::optional<std::string_view> nuclide_text_at(std::string_view bytes, std::size_t position,
                                                std::size_t text_end);

}  // namespace formats
