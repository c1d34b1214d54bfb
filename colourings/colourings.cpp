#include "colourings/colourings.h"

#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>

#include "nuclides/properties.h"

namespace colourings {
namespace {

using nuclides::MassQuantity;

// The class of value among the lower edges of a scale: 1 below the first,
// k + 1 from the k-th on (a lower bound is in its class).
template <typename Edges>
int class_on_scale(double value, const Edges& edges) {
  int k = 1;
  for (double edge : edges) {
    if (value >= edge) ++k;
  }
  return k;
}

int half_life_class(const NuclideProperties& state) {
  std::optional<double> seconds = nuclides::half_life_seconds(state);
  if (!seconds) return 0;
  if (std::isinf(*seconds)) return 9;
  const double year = *nuclides::unit_seconds("y");
  static const std::array<double, 7> edges = {1e-3, 1, 60, 3600, 86400, year, 1e6 * year};
  return class_on_scale(*seconds, edges);
}

int decay_class_of(const NuclideProperties& state) { return decay_class(state.decay); }

int even_odd_class(const NuclideProperties& state) { return 1 + (state.z % 2) * 2 + state.n % 2; }

int discovery_class(const NuclideProperties& state) {
  if (!state.discovery) return 0;
  static const std::array<double, 8> edges = {1900, 1930, 1940, 1950, 1960, 1970, 1990, 2010};
  return class_on_scale(*state.discovery, edges);
}

// 0+ alone; the other integer spins up to 3 and from 4 on, the half-integer
// ones up to 3/2 and from 5/2 on, each of positive and of negative parity:
// so that no class holds more than a fifth of the states of the table (0+,
// nearly every even-even ground state, holds about 17 %).
int spin_parity_class(const NuclideProperties& state) {
  std::optional<SpinParity> jpi = first_spin_parity(state.jpi);
  if (!jpi || jpi->parity == 0) return 0;
  const bool positive = jpi->parity == '+';
  const int spin = jpi->twice_the_spin;
  if (spin == 0 && positive) return 1;
  if (spin % 2 == 0) return (spin <= 6 ? 2 : 3) + (positive ? 0 : 4);
  return (spin <= 3 ? 4 : 5) + (positive ? 0 : 4);
}

int abundance_class(const NuclideProperties& state) {
  double value = 0;
  const std::string& text = state.abundance;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
  static const std::array<double, 8> edges = {0.1, 1, 5, 10, 20, 50, 90, 100};
  return class_on_scale(value, edges);
}

std::vector<ChartClass> classes(std::initializer_list<const char*> legends,
                                std::initializer_list<const char*> colours) {
  std::vector<ChartClass> list;
  auto colour = colours.begin();
  for (const char* legend : legends) list.push_back({legend, *colour++});
  return list;
}

// Along a scale, from cool to warm, then white.
constexpr std::array<const char*, 9> kScale = {
    "BLUE", "GREEN", "GREEN LIGHT", "YELLOW", "LIGHT ORANGE", "ORANGE", "RED", "PINK", "WHITE"};
// Neighbours far apart in hue and brightness.
constexpr std::array<const char*, 9> kContrast = {"BLUE",  "YELLOW", "RED",         "GREEN", "PINK",
                                                  "BLACK", "ORANGE", "GREEN LIGHT", "WHITE"};

// The classes of a mass quantity: the legends along its scale; where the
// first one holds the values below zero (unbound, or the decay closed), it
// is black and the others follow along the scale.
std::vector<ChartClass> mass_classes(std::initializer_list<const char*> legends,
                                     bool signed_scale) {
  std::vector<ChartClass> list;
  std::size_t k = 0;
  for (const char* legend : legends) {
    const char* colour = signed_scale ? (k == 0 ? "BLACK" : kScale[k - 1]) : kScale[k];
    list.push_back({legend, colour});
    ++k;
  }
  return list;
}

constexpr double kMeV = 1000;

// Every colouring, made once.
std::vector<Colouring> make_colourings() {
  // The separation energies of one nucleon and of two, whose sign says
  // whether the nucleus is bound to them.
  const std::vector<ChartClass> one_nucleon =
      mass_classes({"< 0 (unbound)", "0 - 2 MeV", "2 - 4 MeV", "4 - 6 MeV", "6 - 8 MeV",
                    "8 - 10 MeV", "10 - 12 MeV", "12 - 15 MeV", ">= 15 MeV"},
                   true);
  const std::vector<double> one_nucleon_edges = {0,        2 * kMeV,  4 * kMeV,  6 * kMeV,
                                                 8 * kMeV, 10 * kMeV, 12 * kMeV, 15 * kMeV};
  const std::vector<ChartClass> two_nucleons =
      mass_classes({"< 0 (unbound)", "0 - 4 MeV", "4 - 8 MeV", "8 - 12 MeV", "12 - 16 MeV",
                    "16 - 20 MeV", "20 - 25 MeV", "25 - 30 MeV", ">= 30 MeV"},
                   true);
  const std::vector<double> two_nucleon_edges = {0,         4 * kMeV,  8 * kMeV,  12 * kMeV,
                                                 16 * kMeV, 20 * kMeV, 25 * kMeV, 30 * kMeV};
  return {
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
      // Positive parity in warm colours, negative in cool ones.
      {"spin-parity", "Spin, parity", "spin and parity",
       classes({"0+", "1+ to 3+", ">= 4+", "1/2+, 3/2+", ">= 5/2+", "0- to 3-", ">= 4-",
                "1/2-, 3/2-", ">= 5/2-"},
               {"BLACK", "LIGHT ORANGE", "ORANGE", "YELLOW", "RED", "GREEN LIGHT", "GREEN", "WHITE",
                "BLUE"}),
       spin_parity_class},
      {"abundance", "Abundance", "isotopic abundance",
       classes({"< 0.1 %", "0.1 - 1 %", "1 - 5 %", "5 - 10 %", "10 - 20 %", "20 - 50 %",
                "50 - 90 %", "90 - 100 %", "100 %"},
               {"PINK", "RED", "ORANGE", "LIGHT ORANGE", "YELLOW", "GREEN LIGHT", "GREEN", "BLUE",
                "BLACK"}),
       abundance_class},
      // The iron peak (Fe-56, Ni-62: 8.79 MeV) alone in the last class; most
      // nuclides between 7 and 8.7 MeV, in finer steps.
      {"binding-energy",
       "B/A (MeV)",
       "B/A in MeV",
       mass_classes({"< 5 MeV", "5 - 7 MeV", "7 - 7.5 MeV", "7.5 - 7.75 MeV", "7.75 - 8 MeV",
                     "8 - 8.25 MeV", "8.25 - 8.5 MeV", "8.5 - 8.7 MeV", ">= 8.7 MeV"},
                    false),
       MassQuantity::kBindingEnergyPerNucleon,
       {5 * kMeV, 7 * kMeV, 7.5 * kMeV, 7.75 * kMeV, 8 * kMeV, 8.25 * kMeV, 8.5 * kMeV,
        8.7 * kMeV}},
      {"s-n", "S(n) (MeV)", "S(n) in MeV", one_nucleon, MassQuantity::kNeutronSeparation,
       one_nucleon_edges},
      {"s-p", "S(p) (MeV)", "S(p) in MeV", one_nucleon, MassQuantity::kProtonSeparation,
       one_nucleon_edges},
      {"s-2n", "S(2n) (MeV)", "S(2n) in MeV", two_nucleons, MassQuantity::kTwoNeutronSeparation,
       two_nucleon_edges},
      {"s-2p", "S(2p) (MeV)", "S(2p) in MeV", two_nucleons, MassQuantity::kTwoProtonSeparation,
       two_nucleon_edges},
      // The alpha emitters known mostly between 4 and 9 MeV, in steps of one.
      {"q-alpha",
       "Q(alpha) (MeV)",
       "Q(alpha) in MeV",
       mass_classes({"< 0 (no alpha)", "0 - 2 MeV", "2 - 4 MeV", "4 - 5 MeV", "5 - 6 MeV",
                     "6 - 7 MeV", "7 - 8 MeV", "8 - 10 MeV", ">= 10 MeV"},
                    true),
       MassQuantity::kAlphaDecay,
       {0, 2 * kMeV, 4 * kMeV, 5 * kMeV, 6 * kMeV, 7 * kMeV, 8 * kMeV, 10 * kMeV}},
      {"q-beta-minus",
       "Q(beta-) (MeV)",
       "Q(beta-) in MeV",
       mass_classes({"< 0 (no beta-)", "0 - 1 MeV", "1 - 2 MeV", "2 - 4 MeV", "4 - 6 MeV",
                     "6 - 8 MeV", "8 - 12 MeV", "12 - 16 MeV", ">= 16 MeV"},
                    true),
       MassQuantity::kBetaMinusDecay,
       {0, 1 * kMeV, 2 * kMeV, 4 * kMeV, 6 * kMeV, 8 * kMeV, 12 * kMeV, 16 * kMeV}},
      // Between 0 and 2 m_e c^2 electron capture alone, above it beta+ too.
      {"q-ec",
       "Q(EC) (MeV)",
       "Q(EC) in MeV",
       mass_classes({"< 0 (no EC)", "0 - 1.022 MeV", "1.022 - 2 MeV", "2 - 4 MeV", "4 - 6 MeV",
                     "6 - 8 MeV", "8 - 12 MeV", "12 - 16 MeV", ">= 16 MeV"},
                    true),
       MassQuantity::kElectronCapture,
       {0, 2 * nuclides::kElectronRestEnergyKev, 2 * kMeV, 4 * kMeV, 6 * kMeV, 8 * kMeV, 12 * kMeV,
        16 * kMeV}},
  };
}

}  // namespace

Colouring::Colouring(std::string_view name, std::string_view title, std::string_view about,
                     std::vector<ChartClass> classes,
                     int (*class_of)(const NuclideProperties& state))
    : name_(name),
      title_(title),
      about_(about),
      classes_(std::move(classes)),
      property_class_(class_of) {}

Colouring::Colouring(std::string_view name, std::string_view title, std::string_view about,
                     std::vector<ChartClass> classes, nuclides::MassQuantity quantity,
                     std::vector<double> edges_kev)
    : name_(name),
      title_(title),
      about_(about),
      classes_(std::move(classes)),
      quantity_(quantity),
      edges_kev_(std::move(edges_kev)) {}

int Colouring::class_of(const NuclideProperties& state, const nuclides::MassTable& masses) const {
  if (property_class_ != nullptr) return property_class_(state);
  if (state.state != 0) return 0;
  std::optional<nuclides::MassValue> value = masses.value(state.z, state.n, *quantity_);
  if (!value) return 0;
  return class_on_scale(value->kev, edges_kev_);
}

Colouring Colouring::with_bins(std::vector<double> edges_kev,
                               std::vector<ChartClass> classes) const {
  return Colouring(name_, title_, about_, std::move(classes), *quantity_, std::move(edges_kev));
}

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

std::optional<SpinParity> first_spin_parity(std::string_view jpi) {
  std::size_t i = 0;
  int depth = 0;  // of the brackets open before the spin
  while (i < jpi.size() && (jpi[i] == '(' || jpi[i] == '[')) {
    ++depth;
    ++i;
  }
  int spin = 0;
  auto [end, error] = std::from_chars(jpi.data() + i, jpi.data() + jpi.size(), spin);
  if (error != std::errc() || spin < 0) return std::nullopt;
  std::string_view rest(end, static_cast<std::size_t>(jpi.data() + jpi.size() - end));
  SpinParity found{2 * spin, 0};
  if (rest.starts_with("/2")) {
    found.twice_the_spin = spin;
    rest.remove_prefix(2);
  }
  // Its own parity, bracketed or not: "3/2-", "(2)-", "1(-)".
  auto parity_after_brackets = [](std::string_view text) -> char {
    std::size_t k = 0;
    while (k < text.size() &&
           (text[k] == '(' || text[k] == ')' || text[k] == '[' || text[k] == ']')) {
      ++k;
    }
    return k < text.size() && (text[k] == '+' || text[k] == '-') ? text[k] : 0;
  };
  found.parity = parity_after_brackets(rest);
  if (found.parity == 0 && rest.starts_with(',') && depth > 0) {
    // One of a bracketed list: the parity written after the list holds for
    // all of it ("(9,10)+"), one written inside for its own spin only.
    int open = depth;
    std::size_t k = 0;
    while (k < rest.size() && open > 0) {
      if (rest[k] == '(' || rest[k] == '[') ++open;
      if (rest[k] == ')' || rest[k] == ']') --open;
      ++k;
    }
    if (open == 0) found.parity = parity_after_brackets(rest.substr(k));
  }
  return found;
}

const std::vector<Colouring>& colourings() {
  static const std::vector<Colouring> list = make_colourings();
  return list;
}

const Colouring* colouring_named(std::string_view name) {
  for (const Colouring& colouring : colourings()) {
    if (colouring.name() == name) return &colouring;
  }
  return nullptr;
}

std::vector<std::string> scale_colours(std::size_t count) {
  return std::vector<std::string>(kScale.begin(), kScale.begin() + static_cast<long>(count));
}

std::vector<std::string> contrast_colours(std::size_t count) {
  return std::vector<std::string>(kContrast.begin(), kContrast.begin() + static_cast<long>(count));
}

}  // namespace colourings
