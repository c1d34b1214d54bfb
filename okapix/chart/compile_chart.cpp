#include "okapix/chart/compile_chart.h"

#include <string_view>

#include "common/run_end.h"
#include "okapix/chart/chart_header.h"
#include "okapix/chart/nuclide_finder.h"
#include "okapix/text/decimal.h"
#include "okapix/text/messages.h"

namespace okapix {
namespace {

inline constexpr std::size_t kColumnA = 0;
inline constexpr std::size_t kColumnZ = 4;
inline constexpr std::size_t kNumberWidth = 3;
inline constexpr std::size_t kColumnState = 8;
inline constexpr std::size_t kColumnColour = 10;
inline constexpr std::size_t kColumnText = 12;

// Columns [column, column + width) of line, as far as the line reaches.
std::string_view field(std::string_view line, std::size_t column, std::size_t width) {
  if (column >= line.size()) return {};
  return line.substr(column, width);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A and Z of a data line as read_decimal reads them, at once and without
// branches where the line reaches the colour digit and the two fields are
// three digits each; false for every other line.
inline bool read_plain_numbers(std::string_view line, int& a, int& z) {
  if (line.size() <= kColumnColour) return false;
  auto digit = [&](std::size_t column) { return static_cast<unsigned>(line[column] - '0'); };
  const unsigned a0 = digit(kColumnA), a1 = digit(kColumnA + 1), a2 = digit(kColumnA + 2);
  const unsigned z0 = digit(kColumnZ), z1 = digit(kColumnZ + 1), z2 = digit(kColumnZ + 2);
  const bool plain = ((a0 > 9) | (a1 > 9) | (a2 > 9) | (z0 > 9) | (z1 > 9) | (z2 > 9)) == 0;
  a = static_cast<int>(a0 * 100 + a1 * 10 + a2);
  z = static_cast<int>(z0 * 100 + z1 * 10 + z2);
  return plain;
}

// The value of the digit in column, 0 for any other byte or none.
int read_digit(std::string_view line, std::size_t column) {
  std::string_view byte = field(line, column, 1);
  return !byte.empty() && is_digit(byte[0]) ? byte[0] - '0' : 0;
}

[[noreturn]] void refuse_texts_past_limit(const ChartSource& source) {
  companions::end_run(std::string(messages::kTextsTooLong_1) + source.name() +
                      std::string(messages::kTextsTooLong_2) +
                      std::to_string(source.line_number()) +
                      std::string(messages::kTextsTooLong_3));
}

}  // namespace

void normalise_text(std::string& text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  for (std::size_t i = text.size(); i-- > 1;) {
    if (text[i] != ' ') {
      text.resize(i + 1);
      return;
    }
  }
}

int assign_nuclides(ChartPass& chart) {
  int assigned = 0;
  formats::NuclideText text;
  NuclideFinder finder(chart.tables);
  std::string_view line;
  while (chart.source.next_read(line)) {
    int a = 0;
    int z = 0;
    std::size_t slot = NuclideFinder::kNotFound;
    // A line with plain numbers is never a skipped one (its first byte is a
    // digit, it is longer than 2 bytes): most lines end at the first test.
    if (read_plain_numbers(line, a, z)) {
      // A state above 1 skips the line, which this lookup does.
      const auto digit = static_cast<unsigned>(line[kColumnState] - '0');
      const int state = static_cast<int>(digit > 9 ? 0 : digit);
      if (!finder.may_find_state_0_or_1(z, a - z, state)) continue;
      slot = finder.find(z, a - z, state);
    } else {
      if (!ChartSource::accepted(line)) continue;
      const int state = read_digit(line, kColumnState);
      if (state > 1) continue;
      a = read_decimal(field(line, kColumnA, kNumberWidth));
      z = read_decimal(field(line, kColumnZ, kNumberWidth));
      slot = finder.find(z, a - z, state);
    }
    if (slot == NuclideFinder::kNotFound) continue;
    int legend_entry = read_digit(line, kColumnColour);
    if (legend_entry == 0) legend_entry = formats::kDefaultLegendEntry;
    text.characters.assign(field(line, kColumnText, formats::kNuclideTextMax));
    normalise_text(text.characters);
    if (text.characters.empty()) continue;
    // Only when Col2.if1 lost records between the load and the header pass.
    if (slot >= chart.chart.slot_count()) continue;

    if (chart.chart.size() >= formats::kChartAddressLimit) refuse_texts_past_limit(chart.source);
    std::size_t position = chart.chart.append_text(text);
    chart.chart.set_slot(slot, formats::ChartSlot{static_cast<std::uint16_t>(position),
                                                  static_cast<std::uint8_t>(legend_entry)});
    ++assigned;
  }
  return assigned;
}

CompiledChart compile_chart(ChartSource& source, ReferenceTables& tables,
                            const ChartReferences& references) {
  ChartPass pass(source, tables);
  compose_chart_header(pass);
  pass.chart.append_empty_slots(references.slot_count());
  CompiledChart compiled;
  compiled.assigned = assign_nuclides(pass);
  pass.chart.append_trailer(references.trailer());
  compiled.chart = std::move(pass.chart);
  return compiled;
}

}  // namespace okapix
