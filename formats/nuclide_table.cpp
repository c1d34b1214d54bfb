/*
 * Converts nuclide states to CSV text and back, both ways through one list of field texts indexed
 * by Column. Encoding writes the states as given, without checking them. Decoding holds the first
 * line against the header that encoding writes, then passes each record to read_record and stops
 * at the first fault, leaving the states read before it in the result beside the error.
 * Half-lives, masses and energies are checked as numbers but kept as text, so no digit changes on
 * the way.
 */
#include "formats/nuclide_table.h"

#include <charconv>
#include <cmath>
#include <map>
#include <tuple>

#include "formats/csv.h"

namespace formats {
namespace {

// Column numbers, in the order of kNuclideTableColumns.
enum Column : std::size_t {
  // kA to kState must stay the first four, in this order: read_record uses these numbers to index
  // its own array of targets.
  kA,
  kZ,
  kN,
  kState,
  kSymbol,
  kHalfLifeSeconds,
  kDecay,
  kHalfLife,
  kHalfLifeUnit,
  kHalfLifeUnc,
  kHalfLifeEstimated,
  kMassExcess,
  kMassExcessUnc,
  kMassExcessEstimated,
  kExcitation,
  kExcitationUnc,
  kExcitationEstimated,
  kJpi,
  kDiscovery,
  kAbundance,
  kAbundanceUnc,
  kDecayModes,
  kColumnCount,
};
// Catches a column added on one side only. Two columns swapped on one side would still pass, so
// the order has to be kept by hand.
static_assert(kColumnCount == kNuclideTableColumns.size());

// The largest A, Z, N or state a record may give: far above any nuclide.
constexpr int kLargestNumber = 999;

// The whole text must be one finite number. "12 " and "5x" leave characters over, an empty text
// and "1e999" give an error, and "inf" and "nan" parse but fail isfinite.
bool is_number(std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// Four digits, the first not 0: a year as the encoder writes it back.
bool is_year(std::string_view text) {
  // A year such as "0987" would be written back as "987", a different text, so a leading 0 is
  // refused.
  if (text.size() != 4 || text[0] == '0') return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Checks the form alone, one to three ASCII letters; the symbol is not compared with Z.
bool is_symbol(std::string_view text) {
  if (text.empty() || text.size() > 3) return false;
  for (char c : text) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

// What is wrong with a line as a whole.
NuclideTableError line_error(std::size_t line, std::string what) {
  NuclideTableError error;
  error.line = line;
  error.what = std::move(what);
  return error;
}

std::string flag_text(bool flag) { return std::string(1, flag ? '1' : '0'); }

// Reads one record into state; the error says which column is wrong.
std::optional<NuclideTableError> read_record(const std::vector<std::string>& f, std::size_t line,
                                             NuclideProperties& state) {
  // For a fault between fields or in a value that did parse: it names the column but leaves the
  // error's field unset. wrong_field adds the text itself.
  auto wrong = [&](Column column, std::string what) {
    NuclideTableError error = line_error(line, std::move(what));
    error.column = kNuclideTableColumns[column];
    return error;
  };
  auto wrong_field = [&](Column column, std::string what) {
    NuclideTableError error = wrong(column, std::move(what));
    error.field = f[column];
    return error;
  };
  // In the order of kA to kState, so that a column number is also the index of its target.
  int* numbers[] = {&state.a, &state.z, &state.n, &state.state};
  for (std::size_t c = kA; c <= kState; ++c) {
    const std::string& text = f[c];
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *numbers[c]);
    // The test for '-' is needed for "-0", which would parse as 0 and pass the range. "18O" is
    // refused because parsing stops at the O, before the end of the text.
    if (text.empty() || text[0] == '-' || error != std::errc() ||
        end != text.data() + text.size() || *numbers[c] > kLargestNumber) {
      return wrong_field(static_cast<Column>(c),
                         "is not a whole number from 0 to " + std::to_string(kLargestNumber));
    }
  }
  if (state.a < 1) return wrong(kA, "the mass number is 0");
  // Each number is at most 999 by now, so the sum cannot overflow.
  if (state.a != state.z + state.n) {
    return wrong(kA, "A " + f[kA] + " is not Z + N (" + f[kZ] + " + " + f[kN] + ")");
  }
  if (!is_symbol(f[kSymbol])) return wrong_field(kSymbol, "is no element symbol");
  state.symbol = f[kSymbol];

  const std::string& seconds = f[kHalfLifeSeconds];
  // "inf" has to be let through by name, since is_number refuses infinity.
  if (!seconds.empty() && seconds != kStableSeconds && (!is_number(seconds) || seconds[0] == '-')) {
    return wrong_field(kHalfLifeSeconds, "is no number of seconds");
  }
  state.half_life_s = seconds;
  state.decay = f[kDecay];
  state.half_life = f[kHalfLife];
  state.half_life_unit = f[kHalfLifeUnit];
  state.half_life_unc = f[kHalfLifeUnc];

  // A minus sign is accepted here, as a mass excess can be negative. The abundance's uncertainty
  // is not in the list and is taken as any text.
  for (Column c : {kMassExcess, kMassExcessUnc, kExcitation, kExcitationUnc, kAbundance}) {
    if (!f[c].empty() && !is_number(f[c])) return wrong_field(c, "is no number");
  }
  state.mass_excess_kev = f[kMassExcess];
  state.mass_excess_unc_kev = f[kMassExcessUnc];
  state.excitation_kev = f[kExcitation];
  state.excitation_unc_kev = f[kExcitationUnc];
  state.abundance = f[kAbundance];
  state.abundance_unc = f[kAbundanceUnc];

  bool* flags[] = {&state.half_life_estimated, &state.mass_excess_estimated,
                   &state.excitation_estimated};
  // Runs parallel to flags above: the same index must mean the same property in both.
  const Column flag_columns[] = {kHalfLifeEstimated, kMassExcessEstimated, kExcitationEstimated};
  for (std::size_t i = 0; i < std::size(flag_columns); ++i) {
    const std::string& text = f[flag_columns[i]];
    if (text != "0" && text != "1") return wrong_field(flag_columns[i], "is neither 0 nor 1");
    *flags[i] = text == "1";
  }

  state.jpi = f[kJpi];
  if (f[kDiscovery].empty()) {
    state.discovery.reset();
  } else if (is_year(f[kDiscovery])) {
    // is_year has made sure of four digits, so stoi can neither throw nor stop early.
    state.discovery = std::stoi(f[kDiscovery]);
  } else {
    return wrong_field(kDiscovery, "is no year");
  }
  state.decay_modes = f[kDecayModes];
  return std::nullopt;
}

}  // namespace

std::string nuclide_table_header() {
  std::string header;
  for (std::string_view column : kNuclideTableColumns) {
    if (!header.empty()) header += ',';
    header += column;
  }
  return header;
}

std::string encode_nuclide_table(const std::vector<NuclideProperties>& states) {
  std::string text = nuclide_table_header() + "\n";
  for (const NuclideProperties& s : states) {
    // All fields exist from the start, empty, so they can be set by column number in any order.
    std::vector<std::string> f(kColumnCount);
    f[kA] = std::to_string(s.a);
    f[kZ] = std::to_string(s.z);
    f[kN] = std::to_string(s.n);
    f[kState] = std::to_string(s.state);
    f[kSymbol] = s.symbol;
    f[kHalfLifeSeconds] = s.half_life_s;
    f[kDecay] = s.decay;
    f[kHalfLife] = s.half_life;
    f[kHalfLifeUnit] = s.half_life_unit;
    f[kHalfLifeUnc] = s.half_life_unc;
    f[kHalfLifeEstimated] = flag_text(s.half_life_estimated);
    f[kMassExcess] = s.mass_excess_kev;
    f[kMassExcessUnc] = s.mass_excess_unc_kev;
    f[kMassExcessEstimated] = flag_text(s.mass_excess_estimated);
    f[kExcitation] = s.excitation_kev;
    f[kExcitationUnc] = s.excitation_unc_kev;
    f[kExcitationEstimated] = flag_text(s.excitation_estimated);
    f[kJpi] = s.jpi;
    f[kDiscovery] = s.discovery ? std::to_string(*s.discovery) : "";
    f[kAbundance] = s.abundance;
    f[kAbundanceUnc] = s.abundance_unc;
    f[kDecayModes] = s.decay_modes;
    text += csv_record(f);
    text += '\n';
  }
  return text;
}

DecodedNuclideTable decode_nuclide_table(std::string_view bytes) {
  DecodedNuclideTable table;
  CsvReader reader(bytes);
  std::vector<std::string> fields;
  // The fields are joined again by csv_record before the comparison, so names, order and number of
  // columns are all checked at once.
  if (!reader.next(fields) || csv_record(fields) != nuclide_table_header()) {
    table.error = line_error(
        reader.line_number() == 0 ? 1 : reader.line_number(),
        "the first line is not the header of the nuclide table (" + nuclide_table_header() + ")");
    return table;
  }
  // The value is the line where the state first appeared, for the message about a repeat. A needs
  // no place in the key, being Z + N.
  std::map<std::tuple<int, int, int>, std::size_t> line_of;  // by Z, N and state
  // A last line without its line end was cut (a copy that stopped short):
  // whatever its fields say, they may not be what the table said.
  auto cut_short = [&] {
    return line_error(reader.line_number(),
                      "the table ends inside this line, which has no line end: the file was "
                      "cut short");
  };
  while (reader.next(fields)) {
    // Comes before the count of fields, so that a cut line is reported as cut and not as one with
    // too few fields.
    if (reader.at_end() && reader.last_line_unended()) {
      table.error = cut_short();
      return table;
    }
    // read_record indexes its fields without checking bounds, so the count must be right before it
    // is called.
    if (fields.size() != kColumnCount) {
      table.error =
          line_error(reader.line_number(), std::to_string(fields.size()) + " fields, not " +
                                               std::to_string(static_cast<int>(kColumnCount)));
      return table;
    }
    NuclideProperties state;
    // On an error state may be half filled; it is dropped, never added to the table.
    if (auto error = read_record(fields, reader.line_number(), state)) {
      table.error = std::move(error);
      return table;
    }
    // try_emplace leaves an existing entry alone, so first->second is still the earlier line when
    // the key is a repeat.
    auto [first, is_new] =
        line_of.try_emplace({state.z, state.n, state.state}, reader.line_number());
    if (!is_new) {
      table.error = line_error(reader.line_number(),
                               "Z " + std::to_string(state.z) + ", N " + std::to_string(state.n) +
                                   ", state " + std::to_string(state.state) + " again (line " +
                                   std::to_string(first->second) + ")");
      return table;
    }
    table.states.push_back(std::move(state));
  }
  // The loop ends both at the end of the text and at a reader error; the error text tells them
  // apart. Where the text also ends without a line end, the cut is reported in place of the
  // reader's message.
  if (!reader.error().empty()) {
    table.error = reader.at_end() && reader.last_line_unended()
                      ? cut_short()
                      : line_error(reader.line_number(), reader.error());
  } else if (reader.last_line_unended()) {
    table.error = cut_short();  // the header alone
  }
  return table;
}

}  // namespace formats
