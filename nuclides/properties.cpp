#include "nuclides/properties.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace nuclides {
namespace {

constexpr double kYear = 31556926.0;  // 365.2422 d

constexpr std::array<TimeUnit, 21> kTimeUnits = {{
    {"Yy", 1e24 * kYear}, {"Zy", 1e21 * kYear}, {"Ey", 1e18 * kYear}, {"Py", 1e15 * kYear},
    {"Ty", 1e12 * kYear}, {"Gy", 1e9 * kYear},  {"My", 1e6 * kYear},  {"ky", 1e3 * kYear},
    {"y", kYear},         {"d", 86400.0},       {"h", 3600.0},        {"m", 60.0},
    {"s", 1.0},           {"ms", 1e-3},         {"us", 1e-6},         {"ns", 1e-9},
    {"ps", 1e-12},        {"fs", 1e-15},        {"as", 1e-18},        {"zs", 1e-21},
    {"ys", 1e-24},
}};

std::string_view trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The length of the number at the start of text: digits, a decimal point
// and digits, an exponent.
std::size_t number_length(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_digit(text[i])) ++i;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i;
  }
  if (i > 0 && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

// Parses one entry of a decay_modes field into modes; an entry that lost
// its semicolon ("B+p ? 2p ?") gives two.
void parse_entry(std::string_view entry, std::vector<DecayMode>& modes) {
  entry = trim(entry);
  if (entry.empty()) return;
  DecayMode mode;
  std::size_t end = entry.find_first_of("=~<>? ");
  mode.mode = std::string(entry.substr(0, end));
  std::string_view rest = end == std::string_view::npos ? "" : trim(entry.substr(end));
  std::size_t relation = 0;
  while (relation < rest.size() &&
         std::string_view("=~<>").find(rest[relation]) != std::string_view::npos) {
    ++relation;
  }
  mode.relation = std::string(rest.substr(0, relation));
  rest = trim(rest.substr(relation));
  std::string_view after;
  if (rest.starts_with('?')) {
    after = trim(rest.substr(1));
  } else {
    std::size_t length = number_length(rest);
    mode.intensity = std::string(rest.substr(0, length));
    rest.remove_prefix(length);
    if (rest.starts_with('#')) {
      mode.estimated = true;
      rest.remove_prefix(1);
    }
    std::size_t note = rest.find('[');
    mode.uncertainty = std::string(trim(rest.substr(0, note)));
    if (note != std::string_view::npos) mode.note = std::string(rest.substr(note));
  }
  if (mode.intensity.empty()) mode.relation.clear();
  if (!mode.mode.empty() && mode.mode != "IS") modes.push_back(std::move(mode));
  if (!after.empty()) parse_entry(after, modes);
}

std::optional<double> to_double(std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::span<const TimeUnit> time_units() { return kTimeUnits; }

std::optional<double> unit_seconds(std::string_view name) {
  for (const TimeUnit& unit : kTimeUnits) {
    if (unit.name == name) return unit.seconds;
  }
  return std::nullopt;
}

std::optional<double> half_life_seconds(const NuclideProperties& state) {
  if (state.half_life_s == formats::kStableSeconds) return std::numeric_limits<double>::infinity();
  if (state.half_life_s.empty()) return std::nullopt;
  return to_double(state.half_life_s);
}

bool is_stable(const NuclideProperties& state) {
  return state.half_life_s == formats::kStableSeconds;
}

std::string half_life_text(const NuclideProperties& state) {
  if (state.half_life == formats::kStableHalfLife) return "stable";
  if (state.half_life.empty() || state.half_life == formats::kParticleUnstable) {
    return state.half_life;
  }
  std::string text = state.half_life;
  if (state.half_life_estimated) text += '#';
  if (!state.half_life_unit.empty()) text += " " + state.half_life_unit;
  return text;
}

std::string mass_excess_text(const NuclideProperties& state) {
  if (state.mass_excess_kev.empty()) return "";
  return state.mass_excess_kev + (state.mass_excess_estimated ? "#" : "");
}

std::vector<DecayMode> parse_decay_modes(std::string_view field) {
  std::vector<DecayMode> modes;
  while (!field.empty()) {
    std::size_t end = field.find(';');
    parse_entry(field.substr(0, end), modes);
    field.remove_prefix(end == std::string_view::npos ? field.size() : end + 1);
  }
  return modes;
}

std::string main_decay_mode(const std::vector<DecayMode>& modes) {
  const DecayMode* best = nullptr;
  std::optional<double> best_value;
  for (const DecayMode& mode : modes) {
    std::optional<double> value;
    if (!mode.relation.empty() && !mode.intensity.empty()) value = to_double(mode.intensity);
    if (best == nullptr) {
      best = &mode;
      best_value = value;
    } else if (value && best_value && *value > *best_value) {
      best = &mode;
      best_value = value;
    }
  }
  return best == nullptr ? "" : best->mode;
}

}  // namespace nuclides
