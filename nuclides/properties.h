// What the fields of the nuclide table mean (formats/nuclide_table.h holds
// their layout): half-lives in seconds and as the evaluation prints them,
// the decay modes one by one, the main one, masses and spins as texts.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/nuclide_table.h"

namespace nuclides {

using formats::NuclideProperties;

// A unit of time as the evaluation names it, and its length in seconds
// (a year is 365.2422 days).
struct TimeUnit {
  std::string_view name;
  double seconds;
};
// From the longest ("Yy") to the shortest ("ys"); "m" is the minute.
std::span<const TimeUnit> time_units();
// The length of the unit of that name in seconds; nullopt for no unit.
std::optional<double> unit_seconds(std::string_view name);

// The half-life in seconds: infinity for a stable state, nullopt when
// unknown. A limit or an approximation gives its bare number.
std::optional<double> half_life_seconds(const NuclideProperties& state);
bool is_stable(const NuclideProperties& state);

// The half-life as the evaluation prints it: "609.8 s", "4.463 Gy",
// ">999 ns", "10# ms" (from systematics), "stable", "p-unst"; empty when
// the table gives none.
std::string half_life_text(const NuclideProperties& state);

// The mass excess as printed, in keV, "#" marking systematics: "8071.3181",
// "28670#"; empty when unknown.
std::string mass_excess_text(const NuclideProperties& state);

// One decay mode of a state.
struct DecayMode {
  std::string mode;         // "B-", "A", "IT", "B-n", "2p", "24Ne", "EC+B+", ...
  std::string relation;     // "=", "~", "<" or ">"; empty when the intensity is unknown
  std::string intensity;    // percent as printed, without "#"; empty when unknown ("?")
  std::string uncertainty;  // as printed ("3", "+18-8"), or empty
  bool estimated = false;   // the intensity comes from systematics ("#")
  std::string note;         // a remark in brackets, as printed ("[gs=0,m=100]")

  bool operator==(const DecayMode&) const = default;
};

// The modes of a decay_modes field ("B-=100;B-n=16 1", "B+ ?;A=45.2 16"),
// in the order given. An isotopic abundance ("IS=...") is no decay mode and
// is left out.
std::vector<DecayMode> parse_decay_modes(std::string_view field);

// The main decay mode: the first listed, unless it has a numeric intensity
// and a later mode a larger one ("B-=19 3;IT=81 3" gives IT; "B+ ?;A=45.2"
// gives B+, as a mode of unknown intensity is listed first only when it is
// the main one). Empty when none is listed.
std::string main_decay_mode(const std::vector<DecayMode>& modes);

}  // namespace nuclides
