// Reading and checking chart files; see chart_file.h.
#include "chartview/chart_file.h"

#include <optional>
#include <string>

#include "formats/reference_tables.h"

namespace viewer {
namespace {

std::string describe_slot(std::size_t i, const NuclideState& state) {
  return "slot " + std::to_string(i) + " (Z " + std::to_string(state.z) + ", N " +
         std::to_string(state.n) + ", state " + std::to_string(state.state) + ")";
}

// A text field up to its first zero byte, CR or LF.
std::string field_text(std::string_view field) {
  return std::string(field.substr(0, field.find_first_of(std::string_view("\0\r\n", 3))));
}

template <std::size_t N>
std::string field_text(const std::array<char, N>& field, std::size_t size = N) {
  return field_text(std::string_view(field.data(), size));
}

}  // namespace

Check check_nuclide_table_size(std::uint64_t size) {
  std::uint64_t count = formats::nuclide_record_count(size);
  if (count == 0) {
    return Refusal{"no nuclide state: it holds no whole record of " +
                   std::to_string(formats::kNuclideRecordSize) + " bytes"};
  }
  if (count > formats::kMaxNuclideStates) {
    return Refusal{std::to_string(count) + " nuclide states are more than a chart file holds (" +
                   std::to_string(formats::kMaxNuclideStates) + " at most)"};
  }
  return std::nullopt;
}

Checked<std::vector<NuclideState>> parse_nuclide_states(std::string_view col2) {
  if (Check refusal = check_nuclide_table_size(col2.size())) return *std::move(refusal);
  const std::vector<formats::NuclideRecord> records = formats::decode_col2(col2);
  std::vector<NuclideState> states(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    states[i] = {records[i].z, records[i].n, records[i].state};
  }
  return states;
}

Check check_chart_size(std::uint64_t size, std::size_t state_count) {
  const std::size_t smallest = formats::smallest_chart_file_size(state_count);
  if (size < smallest) {
    return Refusal{std::to_string(size) + " bytes are too few for the " +
                   std::to_string(state_count) +
                   " nuclide states of Refdata\\Col2.if1: its chart file has at least " +
                   std::to_string(smallest) + " bytes"};
  }
  if (size > formats::kMaxChartFileSize) {
    return Refusal{std::to_string(size) + " bytes are more than a chart file holds (" +
                   std::to_string(formats::kMaxChartFileSize) + " at most)"};
  }
  return std::nullopt;
}

Checked<Chart> parse_chart(std::string_view bytes, const std::vector<NuclideState>& states) {
  if (Check refusal = check_chart_size(bytes.size(), states.size())) return *std::move(refusal);
  // Every size the decoder turns down has been refused above.
  const formats::ChartFileRegions regions =
      formats::decode_chart_file(bytes, states.size()).value();
  const std::size_t text_start = regions.text_area_offset;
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
    if (legend.colour_code >= formats::kColourCodeCount) {
      return Refusal{"legend entry " + std::to_string(k) + " has the colour code " +
                     std::to_string(legend.colour_code) + ", not one of the palette's 0-15"};
    }
  }

  chart.slots.resize(states.size());
  for (std::size_t i = 0; i < states.size(); ++i) {
    const formats::ChartSlot found = regions.slots[i];
    if (found == formats::kEmptySlot) continue;
    const unsigned entry = found.legend_entry;
    if (entry < 1 || entry > formats::kLegendEntryCount) {
      return Refusal{describe_slot(i, states[i]) + " has the legend entry " +
                     std::to_string(entry) + ", not 1-9"};
    }
    const std::size_t position = found.position;
    if (position < text_start || position >= text_end) {
      return Refusal{describe_slot(i, states[i]) + " points at offset " + std::to_string(position) +
                     ", outside the text area (offsets " + std::to_string(text_start) + " to " +
                     std::to_string(text_end - 1) + ")"};
    }
    const std::optional<std::string_view> text =
        formats::nuclide_text_at(bytes, position, text_end);
    if (!text) {
      return Refusal{describe_slot(i, states[i]) + " points at offset " + std::to_string(position) +
                     ", where no text record of 1-14 characters ended by CR LF begins"};
    }
    Slot& slot = chart.slots[i];
    slot.assigned = true;
    slot.legend_entry = static_cast<int>(entry);
    slot.text = std::string(*text);
    ++chart.assigned_count;
  }
  return chart;
}

}  // namespace viewer
