// The nuclide table (share/tabulon-companions/nuclides.csv, made from the
// NUBASE2020 evaluation by tools/convert_nubase): the properties of every
// nuclide state, one record a state, in comma-separated text (formats/csv.h)
// with LF line ends. The first line names the columns, exactly as below;
// the records follow, by A, then Z, then state, one for each state.
//
//   COLUMN                 CONTENT
//   A, Z, N                mass number (1 or more), atomic number, neutron
//                          number; A = Z + N
//   state                  0 for the ground state, else the rank of the
//                          isomer within its nuclide (1 the first isomer)
//   symbol                 the element ("n" for the neutron)
//   half_life_s            the half-life in seconds (12 significant digits);
//                          "inf" for a stable state, empty when unknown;
//                          limits and approximations as their bare number
//   decay                  the main decay mode ("B-", "A", "IT", ...),
//                          "stable", or empty when none is given
//   half_life              the half-life as printed, without the "#" of
//                          systematics: "609.8", ">100", "~40", "stbl"
//                          (stable), "p-unst" (particle-unstable), or empty
//   half_life_unit         its unit as printed ("ys" ... "Yy", "m" minutes)
//   half_life_unc          its uncertainty as printed ("0.6", "+18-8",
//                          "<26 ns", ">45 Py"), or empty
//   half_life_estimated    1 when the half-life comes from systematics, else 0
//   mass_excess_keV        mass excess in keV, as printed (without "#")
//   mass_excess_unc_keV    its uncertainty in keV, as printed
//   mass_excess_estimated  1 when both come from systematics, else 0
//   excitation_keV         excitation energy of an isomer in keV, as printed;
//                          empty for a ground state
//   excitation_unc_keV     its uncertainty in keV
//   excitation_estimated   1 when both come from systematics, else 0
//   jpi                    spin and parity as printed ("3/2-", "(1-,2-)",
//                          "5/2+#" from systematics, "1/2+*" measured), or
//                          empty
//   discovery              the year of discovery, four digits (1000 to 9999), or empty for
//                          a state not yet observed
//   abundance              the isotopic abundance in percent, or empty
//   abundance_unc          its uncertainty as printed (in units of the last
//                          digit of the abundance)
//   decay_modes            every decay mode with its intensity in percent as
//                          printed, separated by ";": "B-=100;B-n=16 1",
//                          "A~100", "B+ ?", "IT=?"; "#" marks an intensity
//                          from systematics. Empty for a stable state.
//
// Texts as printed keep the evaluation's digits, so nothing is lost or
// rounded on the way.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

inline constexpr std::array<std::string_view, 22> kNuclideTableColumns = {
    "A",
    "Z",
    "N",
    "state",
    "symbol",
    "half_life_s",
    "decay",
    "half_life",
    "half_life_unit",
    "half_life_unc",
    "half_life_estimated",
    "mass_excess_keV",
    "mass_excess_unc_keV",
    "mass_excess_estimated",
    "excitation_keV",
    "excitation_unc_keV",
    "excitation_estimated",
    "jpi",
    "discovery",
    "abundance",
    "abundance_unc",
    "decay_modes",
};

// The texts of half_life_s and half_life for a stable state, and of
// half_life for a particle-unstable one.
inline constexpr std::string_view kStableSeconds = "inf";
inline constexpr std::string_view kStableHalfLife = "stbl";
inline constexpr std::string_view kParticleUnstable = "p-unst";
inline constexpr std::string_view kStableDecay = "stable";

struct NuclideProperties {
  int a = 0;
  int z = 0;
  int n = 0;
  int state = 0;
  std::string symbol;
  std::string half_life_s;
  std::string decay;
  std::string half_life;
  std::string half_life_unit;
  std::string half_life_unc;
  bool half_life_estimated = false;
  std::string mass_excess_kev;
  std::string mass_excess_unc_kev;
  bool mass_excess_estimated = false;
  std::string excitation_kev;
  std::string excitation_unc_kev;
  bool excitation_estimated = false;
  std::string jpi;
  std::optional<int> discovery;
  std::string abundance;
  std::string abundance_unc;
  std::string decay_modes;

  bool operator==(const NuclideProperties&) const = default;
};

// The header line, without its line end.
std::string nuclide_table_header();

// The whole table: the header line and one record a state, in the order
// given, each line ended by LF.
std::string encode_nuclide_table(const std::vector<NuclideProperties>& states);

struct NuclideTableError {
  std::size_t line = 0;  // counted from 1
  std::string column;    // the column's name, empty when the line as a whole is wrong
  // The field as it stands, where what is wrong is its text: a message
  // shows it in quotes before what ("'18O' is not a whole number ..."),
  // spelled out as text from a file is.
  std::optional<std::string> field;
  std::string what;
};

struct DecodedNuclideTable {
  std::vector<NuclideProperties> states;  // in file order
  std::optional<NuclideTableError> error;
};

// The states of a table's bytes, or the first thing wrong with them: a
// first line other than the header, a record of the wrong number of fields,
// a field that does not hold what its column says (a number that is no
// number, A other than Z + N, a flag other than 0 or 1, a year that is not
// one), a second record of the same Z, N and state, a last line without
// its line end (a file cut short).
DecodedNuclideTable decode_nuclide_table(std::string_view bytes);

}  // namespace formats
