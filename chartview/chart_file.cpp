// Reading and checking chart files; see chart_file.h.
#include "chartview/chart_file.h"

#include <string>

namespace viewer {
namespace {

std::string describe_slot(std::size_t i, const NuclideState& state) {
  return "slot " + std::to_string(i) + " (Z " + std::to_string(state.z) + ", N " +
         std::to_string(state.n) + ", state " + std::to_string(state.state) + ")";
}

unsigned byte_at(std::string_view bytes, std::size_t offset) {
  return static_cast<unsigned char>(bytes[offset]);
}

// A text field up to its first zero byte, CR or LF.
std::string field_text(std::string_view bytes, std::size_t offset, std::size_t size) {
  std::string_view field = bytes.substr(offset, size);
  return std::string(field.substr(0, field.find_first_of(std::string_view("\0\r\n", 3))));
}

bool is_record_character(char c) { return c != '\r' && c != '\n' && c != '\0'; }

}  // namespace

void check_nuclide_table_size(std::uint64_t size) {
  std::uint64_t count = size / kNuclideRecordSize;
  if (count > kMaxNuclideStates) {
    throw Refusal(std::to_string(count) + " nuclide states are more than a chart file holds (" +
                  std::to_string(kMaxNuclideStates) + " at most)");
  }
}

std::vector<NuclideState> parse_nuclide_states(std::string_view col2) {
  check_nuclide_table_size(col2.size());
  std::size_t count = col2.size() / kNuclideRecordSize;
  std::vector<NuclideState> states(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t record = i * kNuclideRecordSize;
    states[i].z = static_cast<int>(byte_at(col2, record));
    states[i].n = static_cast<int>(byte_at(col2, record + 1));
    states[i].state = static_cast<int>((byte_at(col2, record + 6) >> 4) & 0x07);
  }
  return states;
}

void check_chart_size(std::uint64_t size, std::size_t state_count) {
  const std::size_t smallest = kSlotTableOffset + kSlotSize * state_count + kTrailerSize;
  if (size < smallest) {
    throw Refusal(std::to_string(size) + " bytes are too few for the " +
                  std::to_string(state_count) +
                  " nuclide states of Refdata\\Col2.if1: its chart file has at least " +
                  std::to_string(smallest) + " bytes");
  }
  if (size > kMaxChartFileSize) {
    throw Refusal(std::to_string(size) + " bytes are more than a chart file holds (" +
                  std::to_string(kMaxChartFileSize) + " at most)");
  }
}

Chart parse_chart(std::string_view bytes, const std::vector<NuclideState>& states) {
  check_chart_size(bytes.size(), states.size());
  const std::size_t text_start = kSlotTableOffset + kSlotSize * states.size();
  const std::size_t text_end = bytes.size() - kTrailerSize;

  Chart chart;
  for (std::size_t r = 0; r < kHeaderFieldCount; ++r) {
    chart.header[r] = field_text(bytes, kHeaderFieldSize * r, kHeaderFieldSize);
  }
  chart.title = field_text(bytes, kTitleOffset, kTitleTextSize);
  for (int k = 1; k <= kLegendEntryCount; ++k) {
    std::size_t entry = kLegendOffset + kLegendEntrySize * static_cast<std::size_t>(k - 1);
    LegendEntry& legend = chart.legend[static_cast<std::size_t>(k - 1)];
    legend.text = field_text(bytes, entry, kLegendTextSize);
    legend.colour_code = static_cast<int>(byte_at(bytes, entry + kLegendColourByte));
    if (legend.colour_code >= kColourCodeCount) {
      throw Refusal("legend entry " + std::to_string(k) + " has the colour code " +
                    std::to_string(legend.colour_code) + ", not one of the palette's 0-15");
    }
  }

  chart.slots.resize(states.size());
  for (std::size_t i = 0; i < states.size(); ++i) {
    std::size_t at = kSlotTableOffset + kSlotSize * i;
    unsigned position = byte_at(bytes, at) | (byte_at(bytes, at + 1) << 8);
    unsigned entry = byte_at(bytes, at + 2);
    if (position == 0xFFFA && entry == 9) continue;  // empty
    if (entry < 1 || entry > static_cast<unsigned>(kLegendEntryCount)) {
      throw Refusal(describe_slot(i, states[i]) + " has the legend entry " + std::to_string(entry) +
                    ", not 1-9");
    }
    if (position < text_start || position >= text_end) {
      throw Refusal(describe_slot(i, states[i]) + " points at offset " + std::to_string(position) +
                    ", outside the text area (offsets " + std::to_string(text_start) + " to " +
                    std::to_string(text_end - 1) + ")");
    }
    std::size_t length = 0;
    while (length < kTextRecordMax && position + length < text_end &&
           is_record_character(bytes[position + length])) {
      ++length;
    }
    std::size_t line_end = position + length;
    if (length == 0 || line_end + 2 > text_end || bytes[line_end] != '\r' ||
        bytes[line_end + 1] != '\n') {
      throw Refusal(describe_slot(i, states[i]) + " points at offset " + std::to_string(position) +
                    ", where no text record of 1-14 characters ended by CR LF begins");
    }
    Slot& slot = chart.slots[i];
    slot.assigned = true;
    slot.legend_entry = static_cast<int>(entry);
    slot.text = std::string(bytes.substr(position, length));
    ++chart.assigned_count;
  }
  return chart;
}

}  // namespace viewer
