/*
 * Sorts nuclide states into numbered classes for a chart's colours and legend, and turns their
 * properties into short texts. Each entry of the colourings table pairs a legend with a function
 * that maps a state to a class, so class k is the k-th legend entry and the two must change
 * together. Numeric properties are first read into a number and then placed on a list of edges; 0
 * marks a state whose value is absent or unreadable. Callers look entries up by name and call the
 * function pointers stored in them.
 */
#include "tools/colourings.h"

#include <array>
#include <charconv>
#include <cmath>

#include "nuclides/properties.h"

namespace tools {
namespace {

// The class of value among the edges of a scale: 1 below the first, k + 1
// from the k-th on (a lower bound is in its class).
template <std::size_t kEdges>
int class_on_scale(double value, const std::array<double, kEdges>& edges) {
  // Counting the edges passed gives the class, so N edges make N + 1 classes. The edges have to be
  // in ascending order for the count to match the legend.
  int k = 1;
  for (double edge : edges) {
    if (value >= edge) ++k;
  }
  return k;
}

// With 90 s the edges 1e-3, 1 and 60 are passed, giving class 4, "1 min - 1 h".
int half_life_class(const NuclideProperties& state) {
  std::optional<double> seconds = nuclides::half_life_seconds(state);
  if (!seconds) return 0;
  // An infinite half-life means stable. It has to be caught before the scale, where it would pass
  // all seven edges and land in 8, the class for 1 My and longer.
  if (std::isinf(*seconds)) return 9;
  const double year = *nuclides::unit_seconds("y");
  static const std::array<double, 7> edges = {1e-3, 1, 60, 3600, 86400, year, 1e6 * year};
  return class_on_scale(*seconds, edges);
}

int decay_class_of(const NuclideProperties& state) { return decay_class(state.decay); }

// Z odd adds 2 and N odd adds 1: Z = 3, N = 4 gives 1 + 2 + 0 = 3, "Z odd N even".
int even_odd_class(const NuclideProperties& state) { return 1 + (state.z % 2) * 2 + state.n % 2; }

int discovery_class(const NuclideProperties& state) {
  if (!state.discovery) return 0;
  // Each edge is the first year of a class: 1965 passes five edges and gets 6, "1960-1969".
  static const std::array<double, 8> edges = {1900, 1930, 1940, 1950, 1960, 1970, 1990, 2010};
  return class_on_scale(*state.discovery, edges);
}

int spin_class(const NuclideProperties& state) {
  std::optional<int> spin = twice_the_spin(state.jpi);
  if (!spin) return 0;
  // Twice the spin runs from 0 while classes start at 1, hence the + 1: J = 3/2 is 3 and gets
  // class 4. From 8 on, that is J >= 4, all share class 9.
  return *spin >= 8 ? 9 : *spin + 1;
}

int abundance_class(const NuclideProperties& state) {
  double value = 0;
  const std::string& text = state.abundance;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number; one with anything left after it counts as no abundance.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
  // The last edge gives exactly 100 a class of its own, 9, while 99.9855 stays in 8.
  static const std::array<double, 8> edges = {0.1, 1, 5, 10, 20, 50, 90, 100};
  return class_on_scale(value, edges);
}

std::vector<ChartClass> classes(std::initializer_list<const char*> legends,
                                std::initializer_list<const char*> colours) {
  std::vector<ChartClass> list;
  auto colour = colours.begin();
  // Legends and colours are paired by position, so a colour is needed for every legend; a shorter
  // colour list would be read past its end.
  for (const char* legend : legends) list.push_back({legend, *colour++});
  return list;
}

// The nuclides:: qualifier matters here, as the bare name would find this function itself.
std::string half_life_text(const NuclideProperties& s) { return nuclides::half_life_text(s); }
std::string jpi_text(const NuclideProperties& s) { return s.jpi; }
std::string discovery_text(const NuclideProperties& s) {
  return s.discovery ? std::to_string(*s.discovery) : "";
}
std::string mass_excess_text(const NuclideProperties& s) { return nuclides::mass_excess_text(s); }
std::string decay_text(const NuclideProperties& s) { return s.decay; }
std::string abundance_text(const NuclideProperties& s) {
  // An empty abundance stays empty rather than becoming a lone " %".
  return s.abundance.empty() ? "" : s.abundance + " %";
}

// Along a scale, from cool to warm, then white.
constexpr std::array<const char*, 9> kScale = {
    "BLUE", "GREEN", "GREEN LIGHT", "YELLOW", "LIGHT ORANGE", "ORANGE", "RED", "PINK", "WHITE"};
// Neighbours far apart in hue and brightness.
constexpr std::array<const char*, 9> kContrast = {"BLUE",  "YELLOW", "RED",         "GREEN", "PINK",
                                                  "BLACK", "ORANGE", "GREEN LIGHT", "WHITE"};

}  // namespace

// Matches the whole mode, case included, so an empty text or an unlisted mode falls through to 9.
// The numbers follow the legend order of the "decay" colouring.
int decay_class(std::string_view decay) {
  if (decay == "stable") return 1;
  if (decay == "B-") return 2;
  if (decay == "B+" || decay == "EC") return 3;
  if (decay == "A") return 4;
  if (decay == "p" || decay == "2p" || decay == "3p") return 5;
  if (decay == "n" || decay == "2n") return 6;
  if (decay == "SF") return 7;
  if (decay == "IT") return 8;
  return 9;
}

std::optional<int> twice_the_spin(std::string_view jpi) {
  while (!jpi.empty() && (jpi.front() == '(' || jpi.front() == '[')) jpi.remove_prefix(1);
  int spin = 0;
  auto [end, error] = std::from_chars(jpi.data(), jpi.data() + jpi.size(), spin);
  // After the opening brackets a digit must follow; text starting with a letter or ">" gives no
  // spin.
  if (error != std::errc() || spin < 0) return std::nullopt;
  std::string_view rest(end, static_cast<std::size_t>(jpi.data() + jpi.size() - end));
  // The number is already in halves when "/2" follows, otherwise it is doubled: "(5/2+)" gives 5,
  // "2+" gives 4.
  return rest.starts_with("/2") ? spin : 2 * spin;
}

const std::vector<Colouring>& colourings() {
  // Built on the first call and kept until the program ends, so the pointers colouring_named
  // returns stay valid.
  static const std::vector<Colouring> list = {
      {"decay", "Decay modes", "main decay mode",
       classes(
           {"stable", "beta-", "beta+ / EC", "alpha", "proton emis.", "neutron emis.",
            "spont. fission", "isomeric tr.", "other/unknown"},
           {"BLACK", "BLUE", "RED", "YELLOW", "ORANGE", "GREEN", "GREEN LIGHT", "PINK", "WHITE"}),
       decay_class_of},
      {"half-life", "Half-lives", "half-life",
       classes(
           {"< 1 ms", "1 ms - 1 s", "1 s - 1 min", "1 min - 1 h", "1 h - 1 d", "1 d - 1 y",
            "1 y - 1 My", ">= 1 My", "stable"},
           {"PINK", "RED", "ORANGE", "YELLOW", "GREEN LIGHT", "GREEN", "BLUE", "WHITE", "BLACK"}),
       half_life_class},
      {"even-odd", "Even and odd", "Z and N even or odd",
       classes({"Z even N even", "Z even N odd", "Z odd N even", "Z odd N odd"},
               {"BLUE", "YELLOW", "RED", "GREEN"}),
       even_odd_class},
      {"discovery", "Discovery", "year of discovery",
       classes({"before 1900", "1900-1929", "1930-1939", "1940-1949", "1950-1959", "1960-1969",
                "1970-1989", "1990-2009", "2010 and later"},
               {"BLACK", "BLUE", "GREEN", "GREEN LIGHT", "YELLOW", "LIGHT ORANGE", "ORANGE", "RED",
                "PINK"}),
       discovery_class},
      {"spin-parity", "Spin", "spin J (first listed)",
       classes({"J = 0", "J = 1/2", "J = 1", "J = 3/2", "J = 2", "J = 5/2", "J = 3", "J = 7/2",
                "J >= 4"},
               {"BLACK", "BLUE", "GREEN", "GREEN LIGHT", "YELLOW", "LIGHT ORANGE", "ORANGE", "RED",
                "PINK"}),
       spin_class},
      {"abundance", "Abundance", "isotopic abundance",
       classes({"< 0.1 %", "0.1 - 1 %", "1 - 5 %", "5 - 10 %", "10 - 20 %", "20 - 50 %",
                "50 - 90 %", "90 - 100 %", "100 %"},
               {"PINK", "RED", "ORANGE", "LIGHT ORANGE", "YELLOW", "GREEN LIGHT", "GREEN", "BLUE",
                "BLACK"}),
       abundance_class},
  };
  return list;
}

// The match is exact, and an unknown name gives nullptr, which the caller has to test for.
const Colouring* colouring_named(std::string_view name) {
  for (const Colouring& colouring : colourings()) {
    if (colouring.name == name) return &colouring;
  }
  return nullptr;
}

const std::vector<TextKind>& text_kinds() {
  // The "none" entry has no function, so text_of must be checked before it is called.
  static const std::vector<TextKind> list = {
      {"half-life", "half-life", half_life_text},
      {"jpi", "spin and parity", jpi_text},
      {"discovery", "year of discovery", discovery_text},
      {"mass-excess", "mass excess (keV)", mass_excess_text},
      {"decay", "main decay mode", decay_text},
      {"abundance", "abundance", abundance_text},
      {"none", "none", nullptr},
  };
  return list;
}

const TextKind* text_kind_named(std::string_view name) {
  for (const TextKind& kind : text_kinds()) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

// Takes the first count entries of kScale, so count may not exceed 9: 3 gives BLUE, GREEN, GREEN
// LIGHT, and 0 an empty list.
std::vector<std::string> scale_colours(std::size_t count) {
  return std::vector<std::string>(kScale.begin(), kScale.begin() + static_cast<long>(count));
}

// The same limit of 9 holds here; 3 gives BLUE, YELLOW, RED.
std::vector<std::string> contrast_colours(std::size_t count) {
  return std::vector<std::string>(kContrast.begin(), kContrast.begin() + static_cast<long>(count));
}

}  // namespace tools
