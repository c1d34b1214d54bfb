// What the fields of the nuclide table mean (formats/nuclide_table.h holds
// their layout): half-lives in seconds and as the evaluation prints them,
// the decay modes one by one, the parts of each and the main one, masses
// and spins as texts.
#pragma once

#include <cstdint>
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
  std::string relation;     // "=", "~", "<" or ">"; empty when the intensity is unknown;
                            // "<=" for a remainder that is a bound (decay_branches)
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

// How a listed mode stands to the others. In the evaluation "B+" is
// electron capture and beta+ together, and beside a mode it lists the
// parts of it:
// - the emissions delayed after a beta decay, which end at nuclides of
//   their own: B-n, B-2n, B-A, B-SF, ... after B-, and B+p, B+A, B+SF, ...
//   after B+, EC+B+ or EC (electron capture alone: "EC=59;A=41;B+SF=0.012");
//   "B-=100;B-n=86.3" is 100 % beta-, of which 86.3 % go on to emit a
//   neutron;
// - the shares of electron capture and beta+ in that total, which end where
//   it ends: EC and e+ after B+ or EC+B+, e+ after EC ("B+=100;e+=90.57;
//   EC=9.43").
// A part stands under the first mode listed before it that it can be a
// part of; with none ("n=100;B-n ?"), it is a mode of its own.
enum class BranchRole : std::uint8_t {
  kMode,       // a mode of its own, ending at its daughter
  kTotal,      // a mode whose decays end at the daughters of its delayed parts and remainder
  kDelayed,    // a delayed emission, part of its total
  kShare,      // a share of its total, ending where the total ends
  kRemainder,  // what the total leaves to no delayed emission: its own daughter
};

struct DecayBranch {
  DecayMode mode;  // as listed; for kRemainder, the total's mode with the intensity left
  BranchRole role = BranchRole::kMode;
  int total = -1;  // for kDelayed, kShare and kRemainder, the index of the total

  bool operator==(const DecayBranch&) const = default;
};

// The modes as branches: each mode that is not a part in the order listed,
// each total followed by its shares, its remainder and its delayed parts.
// The remainder is the total less the delayed parts that are given
// ("B-=100;B-n=86.3 9;B-2n=4.1 4" leaves 9.6(10) % to beta- alone), its
// uncertainty that of the total and the parts taken as independent, rounded
// as the evaluation rounds (rounding.h) and written in its short form, in
// units of the last digit. Approximate inputs make it approximate ("~", no
// uncertainty); a part that is a limit or unknown makes it a bound ("<=":
// no more than what the given parts leave); a total without a number
// leaves it unknown. Where nothing is left (an exact 0, or a bound of 0),
// there is no remainder.
std::vector<DecayBranch> decay_branches(const std::vector<DecayMode>& modes);

// The branch that most decays of the state end by, the one a chain
// follows: the main mode's (main_decay_mode), or where that is a total,
// the largest of its remainder and delayed parts (a remainder that is a
// bound counts as its value, a part given as an upper limit or of unknown
// size never wins; a remainder of unknown size is the largest unless a part
// is at least half of all decays). -1 when there is no branch.
int main_branch(const std::vector<DecayBranch>& branches);

}  // namespace nuclides
