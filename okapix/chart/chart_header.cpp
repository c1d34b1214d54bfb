#include "okapix/chart/chart_header.h"

#include <optional>
#include <string>

#include "common/fill.h"
#include "common/run_end.h"
#include "common/shown_text.h"
#include "formats/colour_names.h"
#include "okapix/messages/messages.h"

namespace okapix {
namespace {

// A header line of the source per header field, a colour line and a legend
// text line per legend entry.
static_assert(kHeaderLineCount == static_cast<int>(formats::kHeaderFieldCount));
static_assert(kColourClassCount == static_cast<int>(formats::kLegendEntryCount));

std::string_view next_block_line(ChartPass& pass) {
  // The format test has seen these lines; the source can only have changed
  // under our feet since then.
  if (!pass.source.next_source_line()) companions::end_run(std::string(messages::kLayoutMismatch));
  return pass.source.line();
}

}  // namespace

void set_legend_colour(ChartPass& pass, int k, std::string_view line) {
  std::string upper(line);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (std::optional<formats::ColourCode> code = formats::colour_code_in(upper)) {
    pass.legend_entries[static_cast<std::size_t>(k - 1)].bytes[formats::kLegendColourByte] =
        static_cast<char>(*code);
    return;
  }
  // An empty line ahead of the message, as the DOS program printed it. The
  // line keeps its own line end, so the words come at the start of the next
  // line; a control character before it is spelled out, not sent to the
  // terminal.
  std::size_t end = upper.find_last_not_of("\r\n") + 1;  // 0 when none is found
  std::string colours;
  for (const formats::ColourName& colour : formats::kColourNameTable) {
    if (!colours.empty()) colours += ", ";
    colours += colour.name_1;
    if (colour.name_2 != colour.name_1) colours += " or " + std::string(colour.name_2);
  }
  // The DOS program's lines, then the one that says why.
  companions::end_run(
      companions::fill(messages::kUnknownColour,
                       {{"line", companions::shown_text(std::string_view(upper).substr(0, end)) +
                                     upper.substr(end)}}) +
      "\n" +
      companions::fill(messages::kWhyUnknownColour, {{"line", pass.source.line_number()},
                                                     {"file", pass.source.name()},
                                                     {"k", k},
                                                     {"colours", colours}}));
}

void set_legend_text(ChartPass& pass, int k, std::string_view line) {
  std::string_view text = line.substr(2, formats::kLegendTextSize);
  formats::LegendEntry& entry = pass.legend_entries[static_cast<std::size_t>(k - 1)];
  std::size_t i = 0;
  for (; i < text.size(); ++i) entry.bytes[i] = text[i];
  for (; i <= formats::kLegendTextSize; ++i) entry.bytes[i] = '\0';
}

void compose_chart_header(ChartPass& pass) {
  for (int r = 0; r < kHeaderLineCount; ++r) {
    std::string_view text = next_block_line(pass).substr(1);
    text = text.substr(0, text.find('\r'));
    pass.chart.append_header_field(text);
  }
  pass.chart.append_title_field(next_block_line(pass));
  for (int k = 1; k <= kColourClassCount; ++k) set_legend_colour(pass, k, next_block_line(pass));
  for (int k = 1; k <= kColourClassCount; ++k) set_legend_text(pass, k, next_block_line(pass));
  pass.chart.append_legend(pass.legend_entries);
}

}  // namespace okapix
