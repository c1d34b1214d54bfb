/*
 * Builds a chart file in memory from front to back: header fields, title, legend, slot table, then
 * texts and trailer. Appends go to the end of bytes_, and the asserts tie the regions up to the
 * slot table to fixed offsets, so those calls must come in that order. The slots start out empty,
 * and set_slot overwrites them in place.
 */
#include "okapix/chart/chart_file.h"

#include <cassert>

namespace okapix {
namespace {

// Cuts or zero-pads the text to exactly size bytes, which keeps the later offsets fixed.
void append_fixed(std::string& out, std::string_view text, std::size_t size) {
  if (text.size() > size) text = text.substr(0, size);
  out.append(text);
  out.append(size - text.size(), '\0');
}

// The position goes low byte first: 0x1234 is stored as 34 12.
void put_slot(char* at, ChartSlot slot) {
  at[0] = static_cast<char>(slot.position & 0xFF);
  at[1] = static_cast<char>(slot.position >> 8);
  at[2] = static_cast<char>(slot.legend_entry);
}

}  // namespace

void ChartFile::append_header_field(std::string_view text) {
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
  bytes_.resize(kSlotTableOffset + kChartSlotSize * count);
  for (std::size_t i = 0; i < count; ++i)
    put_slot(bytes_.data() + chart_slot_offset(i), kEmptySlot);
  slot_count_ = count;
}

void ChartFile::set_slot(std::size_t i, ChartSlot slot) {
  assert(i < slot_count_);
  put_slot(bytes_.data() + chart_slot_offset(i), slot);
}

std::size_t ChartFile::append_text(const NuclideText& text) {
  assert(!text.characters.empty() && text.characters.size() <= kNuclideTextMax);
  // Taken before the append, so it is the offset of the text's first character.
  std::size_t position = bytes_.size();
  bytes_.append(text.characters);
  bytes_.append("\r\n");
  return position;
}

void ChartFile::append_trailer(const ChartTrailer& trailer) {
  bytes_.append(trailer.bytes.data(), trailer.bytes.size());
}

}  // namespace okapix
