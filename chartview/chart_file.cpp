// Reading and checking chart files; see chart_file.h.
#include "chartview/chart_file.h"

#include <optional>
#include <string>

#include "chartview/messages.h"
#include "common/fill.h"
#include "formats/reference_tables.h"

namespace viewer {
namespace {

using companions::fill;

// The slot is numbered from 0, as the slot table is indexed.
std::string describe_slot(std::size_t i, const NuclideState& state) {
  return fill(messages::kSlot,
              {{"slot", i}, {"z", state.z}, {"n", state.n}, {"state", state.state}});
}

// A text field up to its first zero byte, CR or LF.
std::string field_text(std::string_view field) {
  // The length 3 is given because the set begins with a zero byte, which would otherwise end it at
  // once. With no terminator in the field, find_first_of gives npos and the whole field is kept.
  return std::string(field.substr(0, field.find_first_of(std::string_view("\0\r\n", 3))));
}

// A size below N leaves out the end of the array, as the title needs; it must not exceed N.
template <std::size_t N>
std::string field_text(const std::array<char, N>& field, std::size_t size = N) {
  return field_text(std::string_view(field.data(), size));
}

}  // namespace

Check check_nuclide_table_size(std::uint64_t size) {
  std::uint64_t count = formats::nuclide_record_count(size);
  if (count == 0) {
    return Refusal{fill(messages::kNoNuclideState, {{"size", formats::kNuclideRecordSize}})};
  }
  if (count > formats::kMaxNuclideStates) {
    return Refusal{
        fill(messages::kTooManyStates, {{"count", count}, {"most", formats::kMaxNuclideStates}})};
  }
  return std::nullopt;
}

Checked<std::vector<NuclideState>> parse_nuclide_states(std::string_view col2) {
  // Checked first, so the decoder sees at least one whole record and no more than a chart has
  // slots for.
  if (Check refusal = check_nuclide_table_size(col2.size())) return *std::move(refusal);
  const std::vector<formats::NuclideRecord> records = formats::decode_col2(col2);
  std::vector<NuclideState> states(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The order of the records is kept: position i here is slot i of the chart file.
    states[i] = {records[i].z, records[i].n, records[i].state};
  }
  return states;
}

Check check_chart_size(std::uint64_t size, std::size_t state_count) {
  // The smallest size grows with the number of states, so a chart that is too short for this table
  // is caught here.
  const std::size_t smallest = formats::smallest_chart_file_size(state_count);
  if (size < smallest) {
    return Refusal{fill(messages::kChartTooSmall, {{"size", size},
                                                   {"states", state_count},
                                                   {"col2", formats::kCol2Path},
                                                   {"smallest", smallest}})};
  }
  if (size > formats::kMaxChartFileSize) {
    return Refusal{
        fill(messages::kChartTooLarge, {{"size", size}, {"most", formats::kMaxChartFileSize}})};
  }
  return std::nullopt;
}

Checked<Chart> parse_chart(std::string_view bytes, const std::vector<NuclideState>& states) {
  if (Check refusal = check_chart_size(bytes.size(), states.size())) return *std::move(refusal);
  // Every size the decoder turns down has been refused above.
  const formats::ChartFileRegions regions =
      formats::decode_chart_file(bytes, states.size()).value();
  const std::size_t text_start = regions.text_area_offset;
  // One past the last byte of the text area.
  const std::size_t text_end = text_start + regions.text_area.size();

  Chart chart;
  for (std::size_t r = 0; r < formats::kHeaderFieldCount; ++r) {
    chart.header[r] = field_text(regions.header_fields[r]);
  }
  chart.title = field_text(regions.title_field, formats::kTitleTextSize);
  for (std::size_t k = 1; k <= formats::kLegendEntryCount; ++k) {
    const formats::LegendEntry& entry = regions.legend[k - 1];
    LegendEntry& legend = chart.legend[k - 1];
    legend.text = field_text(entry.text());
    legend.colour_code = entry.colour();
    // legend_json takes this code as an index into the palette without a check of its own, so the
    // range has to be settled here.
    if (legend.colour_code >= formats::kColourCodeCount) {
      return Refusal{fill(
          messages::kBadColourCode,
          {{"entry", k}, {"code", legend.colour_code}, {"last", formats::kColourCodeCount - 1}})};
    }
  }

  chart.slots.resize(states.size());
  for (std::size_t i = 0; i < states.size(); ++i) {
    const formats::ChartSlot found = regions.slots[i];
    // The slot keeps its defaults: not assigned, entry 0, no text.
    if (found == formats::kEmptySlot) continue;
    const unsigned entry = found.legend_entry;
    // Entry 0 is refused too: legend[entry - 1] would lie before the array, and the page uses 0
    // for slots that are not assigned.
    if (entry < 1 || entry > formats::kLegendEntryCount) {
      return Refusal{fill(messages::kBadLegendEntry, {{"slot", describe_slot(i, states[i])},
                                                      {"entry", entry},
                                                      {"last", formats::kLegendEntryCount}})};
    }
    const std::size_t position = found.position;
    // The area is half open: with a start of 1000 and 200 bytes, 1000 to 1199 pass and 1200 is
    // refused. An empty area refuses every position.
    if (position < text_start || position >= text_end) {
      return Refusal{fill(messages::kOutsideTextArea, {{"slot", describe_slot(i, states[i])},
                                                       {"offset", position},
                                                       {"first", text_start},
                                                       {"last", text_end - 1}})};
    }
    // The position is an offset into the whole file, so bytes is passed and not the text area;
    // text_end keeps the record from running into what follows.
    const std::optional<std::string_view> text =
        formats::nuclide_text_at(bytes, position, text_end);
    if (!text) {
      return Refusal{fill(messages::kNoTextRecord, {{"slot", describe_slot(i, states[i])},
                                                    {"offset", position},
                                                    {"most", formats::kNuclideTextMax}})};
    }
    Slot& slot = chart.slots[i];
    slot.assigned = true;
    slot.legend_entry = static_cast<int>(entry);
    slot.text = std::string(*text);
    // Counted only after every check has passed, in step with the assigned flags.
    ++chart.assigned_count;
  }
  return chart;
}

}  // namespace viewer
