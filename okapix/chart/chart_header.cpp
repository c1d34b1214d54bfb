#include "okapix/chart/chart_header.h"

#include <string>

#include "okapix/messages.h"

namespace okapix {
namespace {

// A header line of the source per header field, a colour line and a legend
// text line per legend entry.
static_assert(kHeaderLineCount == static_cast<int>(formats::kHeaderFieldCount));
static_assert(kColourClassCount == static_cast<int>(formats::kLegendEntryCount));

void next_block_line(ChartRun& chart) {
  // The format test has seen these lines; the source can only have changed
  // under our feet since then.
  if (!chart.source.next_source_line_to_buffer()) {
    chart.run.print_and_end(std::string(messages::kLayoutMismatch));
  }
}

// The number of nuclide states, taken again from the size of Col2.if1.
std::size_t count_nuclide_states(Run& run) {
  dosfs::File col2 = open_or_end(run, kCol2Path, messages::kCol2Gone);
  std::int64_t size = col2.size();
  if (size < 0)
    run.print_and_end(io_failure_message(messages::kCannotRead, kCol2Path, col2.error()));
  return nuclide_state_count(run, static_cast<std::uint64_t>(size));
}

}  // namespace

void set_legend_colour(ChartRun& chart, int k) {
  std::string& line = chart.run.work_buffer;
  for (char& c : line) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (const ColourName& colour : kColourNameTable) {
    if (line.find(colour.name_1) != std::string::npos ||
        line.find(colour.name_2) != std::string::npos) {
      chart.legend_entries[static_cast<std::size_t>(k - 1)].bytes[formats::kLegendColourByte] =
          static_cast<char>(colour.code);
      return;
    }
  }
  chart.run.output_file.discard();
  chart.run.print_line("\n");
  chart.run.print_and_end(line + std::string(messages::kUnknownColour));
}

void set_legend_text(ChartRun& chart, int k) {
  std::string_view text =
      std::string_view(chart.run.work_buffer).substr(2, formats::kLegendTextSize);
  formats::LegendEntry& entry = chart.legend_entries[static_cast<std::size_t>(k - 1)];
  std::size_t i = 0;
  for (; i < text.size(); ++i) entry.bytes[i] = text[i];
  for (; i <= formats::kLegendTextSize; ++i) entry.bytes[i] = '\0';
}

void write_chart_header(ChartRun& chart) {
  Run& run = chart.run;
  chart.source.rewind();
  if (int error_number = create_output_beside_input(run, run.chart_file_name); error_number != 0) {
    run.print_and_end(
        io_failure_message(messages::kCannotWrite, run.chart_file_name, error_number));
  }
  run.print_line(messages::kCreatingBin);

  for (int r = 0; r < kHeaderLineCount; ++r) {
    next_block_line(chart);
    std::string_view text = std::string_view(run.work_buffer).substr(1);
    text = text.substr(0, text.find('\r'));
    chart.chart.append_header_field(text);
  }
  next_block_line(chart);
  chart.chart.append_title_field(run.work_buffer);
  for (int k = 1; k <= kColourClassCount; ++k) {
    next_block_line(chart);
    set_legend_colour(chart, k);
  }
  for (int k = 1; k <= kColourClassCount; ++k) {
    next_block_line(chart);
    set_legend_text(chart, k);
  }
  chart.chart.append_legend(chart.legend_entries);
  chart.chart.append_empty_slots(count_nuclide_states(run));
}

}  // namespace okapix
