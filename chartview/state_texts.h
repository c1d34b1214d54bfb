// What the page says of a nuclide state from the nuclide table
// (nuclides/nuclide_table.h): its properties as a physicist reads them,
// with the evaluation's own digits, uncertainties and limits.
#pragma once

#include <string>
#include <vector>

#include "formats/nuclide_table.h"
#include "nuclides/properties.h"

namespace viewer {

// A decay branch (nuclides::decay_branches): its mode, which the page names
// and finds the daughter of, and its intensity as shown.
struct ModeText {
  std::string mode;       // as the table names it ("B-", "A", "IT", "B-n", "B+", "e+")
  std::string intensity;  // "100 %", "16(1) %", "≈ 100 %", "5.44(7)e-5 %", "≤ 1.3 %",
                          // "(intensity unknown)"; "(estimated)" after one from systematics
  nuclides::BranchRole role = nuclides::BranchRole::kMode;
};

struct StateTexts {
  std::string half_life;  // "12.32 ± 0.02 y", "4.463 ± 0.003 Gy", "stable",
                          // "stable (> 45 Py)", "particle-unstable", "> 300 ns"; empty
                          // when unknown
  bool half_life_estimated = false;
  std::string spin;  // Jπ as printed without its marks: "1/2+", "(1-,2-)"
  bool spin_estimated = false;
  std::string mass_excess;  // "14949.81090 ± 0.00008 keV"
  bool mass_excess_estimated = false;
  std::string excitation;  // "2481.63 ± 0.06 keV" for an isomer, else empty
  bool excitation_estimated = false;
  std::string abundance;        // "32.58(9) %", empty when none
  bool stable = false;          // its modes, if any, were never seen
  std::vector<ModeText> modes;  // the branches, each total followed by its parts
  int main_mode = -1;           // index into modes of the main mode, -1 when none
  int main_branch = -1;         // index into modes of the branch most decays end by, -1 when none
};

StateTexts state_texts(const formats::NuclideProperties& state);

// A unit of time as shown: "µs" for the table's "us", "min" for "m".
std::string shown_unit(std::string_view unit);

}  // namespace viewer
