/*
 * Composes a chart file in memory and takes one apart again. ChartFile grows one byte string from
 * front to back, so header fields, title, legend and empty slots must be appended in that order;
 * the asserts compare the current size with the offset where each region starts. Texts come next,
 * and set_slot then goes back to store the position that append_text returned.
 */
#include "formats/chart_file.h"

#include <algorithm>
#include <cassert>

#include "formats/little_endian.h"

namespace formats {
namespace {

// Adds exactly size bytes whatever the length of text. Cutting first keeps size - text.size() from
// wrapping round below zero.
void append_fixed(std::string& out, std::string_view text, std::size_t size) {
  if (text.size() > size) text = text.substr(0, size);
  out.append(text);
  out.append(size - text.size(), '\0');
}

void put_slot(char* at, ChartSlot slot) {
  const std::array<char, kChartSlotSize> bytes = encode_chart_slot(slot);
  std::copy(bytes.begin(), bytes.end(), at);
}

template <std::size_t N>
std::array<char, N> copy_out(std::string_view bytes, std::size_t offset) {
  std::array<char, N> out{};
  std::copy_n(bytes.data() + offset, N, out.begin());
  return out;
}

}  // namespace

std::array<char, kChartSlotSize> encode_chart_slot(ChartSlot slot) {
  const std::array<char, 2> position = u16_le(slot.position);
  return {position[0], position[1], static_cast<char>(slot.legend_entry)};
}

ChartSlot decode_chart_slot(std::string_view bytes) {
  assert(bytes.size() >= kChartSlotSize);
  return ChartSlot{get_u16_le(bytes, 0), static_cast<std::uint8_t>(bytes[2])};
}

void ChartFile::append_header_field(std::string_view text) {
  // The size doubles as the field counter: six calls take it from 0 to 150 in steps of 25, and a
  // seventh stops here.
  assert(bytes_.size() < kTitleFieldOffset && bytes_.size() % kHeaderFieldSize == 0);
  append_fixed(bytes_, text, kHeaderFieldSize);
}

void ChartFile::append_title_field(std::string_view line) {
  assert(bytes_.size() == kTitleFieldOffset);
  append_fixed(bytes_, line.substr(0, kTitleTextSize), kTitleFieldSize);
}

void ChartFile::append_legend(const std::array<LegendEntry, kLegendEntryCount>& entries) {
  assert(bytes_.size() == kLegendOffset);
  for (const LegendEntry& entry : entries) bytes_.append(entry.bytes.data(), entry.bytes.size());
}

void ChartFile::append_empty_slots(std::size_t count) {
  assert(bytes_.size() == kSlotTableOffset && slot_count_ == 0);
  // The resize must come first, because put_slot writes through a raw pointer and does not grow
  // the string. Two slots give 309 + 3 * 2 = 315 bytes, so the first text would begin at 315.
  bytes_.resize(chart_slot_offset(count));
  for (std::size_t i = 0; i < count; ++i)
    put_slot(bytes_.data() + chart_slot_offset(i), kEmptySlot);
  slot_count_ = count;
}

void ChartFile::set_slot(std::size_t i, ChartSlot slot) {
  assert(i < slot_count_);
  put_slot(bytes_.data() + chart_slot_offset(i), slot);
}

std::string encode_nuclide_text(const NuclideText& text) {
  assert(!text.characters.empty() && text.characters.size() <= kNuclideTextMax);
  return text.characters + "\r\n";
}

std::size_t ChartFile::append_text(const NuclideText& text) {
  std::size_t position = bytes_.size();
  bytes_.append(encode_nuclide_text(text));
  return position;
}

void ChartFile::append_trailer(const ChartTrailer& trailer) {
  bytes_.append(trailer.bytes.data(), trailer.bytes.size());
}

std::optional<ChartFileRegions> decode_chart_file(std::string_view bytes, std::size_t slot_count) {
  // Every later offset relies on this check: slots and trailer are known to fit, so text_end
  // cannot fall before the text area. A file without texts gives an empty text_area.
  if (slot_count > kMaxNuclideStates || bytes.size() < smallest_chart_file_size(slot_count)) {
    return std::nullopt;
  }
  ChartFileRegions regions;
  for (std::size_t r = 0; r < kHeaderFieldCount; ++r) {
    regions.header_fields[r] = copy_out<kHeaderFieldSize>(bytes, header_field_offset(r));
  }
  regions.title_field = copy_out<kTitleFieldSize>(bytes, kTitleFieldOffset);
  for (int k = 1; k <= static_cast<int>(kLegendEntryCount); ++k) {
    regions.legend[static_cast<std::size_t>(k - 1)].bytes =
        copy_out<kLegendEntrySize>(bytes, legend_entry_offset(k));
  }
  regions.slots.reserve(slot_count);
  for (std::size_t i = 0; i < slot_count; ++i) {
    regions.slots.push_back(decode_chart_slot(bytes.substr(chart_slot_offset(i))));
  }
  const std::size_t text_end = bytes.size() - kChartTrailerSize;
  regions.text_area_offset = chart_slot_offset(slot_count);
  regions.text_area = bytes.substr(regions.text_area_offset, text_end - regions.text_area_offset);
  regions.trailer.bytes = copy_out<kChartTrailerSize>(bytes, text_end);
  return regions;
}

std::optional<std::string_view> nuclide_text_at(std::string_view bytes, std::size_t position,
                                                std::size_t text_end) {
  // A position at or beyond text_end is harmless: the loop does not run, length stays 0 and the
  // result is nullopt.
  text_end = std::min(text_end, bytes.size());
  std::size_t length = 0;
  while (length < kNuclideTextMax && position + length < text_end) {
    const char c = bytes[position + length];
    if (c == '\r' || c == '\n' || c == '\0') break;
    ++length;
  }
  const std::size_t line_end = position + length;
  // Fifteen characters before the CR LF are refused too: the loop stops after 14 and finds no CR
  // there.
  if (length == 0 || line_end + kNuclideTextEndSize > text_end || bytes[line_end] != '\r' ||
      bytes[line_end + 1] != '\n') {
    return std::nullopt;
  }
  return bytes.substr(position, length);
}

}  // namespace formats
