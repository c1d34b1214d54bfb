// What follows from the ground-state masses of the nuclide table: the
// binding energy per nucleon, the separation energies of one and two
// neutrons and protons, and the Q values of alpha decay, beta- decay,
// electron capture and beta+ decay, each with its uncertainty and whether
// it rests on an estimated mass. Everything is in keV, as the table keeps
// its masses, and is worked out once for the whole table (MassTable), so
// that every program shows the same numbers.
//
// The table's mass excesses are NUBASE2020's, whose ground-state masses are
// those of the 2020 atomic mass evaluation (AME2020: W.J. Huang et al.,
// Chinese Physics C 45 (2021) 030002; M. Wang et al., ibid. 030003): the
// masses of neutral atoms, electrons included. With D(Z, N) the mass excess
// of the ground state of Z protons and N neutrons, D(n) the neutron's and
// D(H) the hydrogen-1 atom's, both taken from the table as well:
//
//   QUANTITY   KEY            DEFINITION
//   B/A        binding-energy (Z D(H) + N D(n) - D(Z, N)) / A
//   S(n)       s-n            D(Z, N-1) + D(n) - D(Z, N)
//   S(p)       s-p            D(Z-1, N) + D(H) - D(Z, N)
//   S(2n)      s-2n           D(Z, N-2) + 2 D(n) - D(Z, N)
//   S(2p)      s-2p           D(Z-2, N) + 2 D(H) - D(Z, N)
//   Q(alpha)   q-alpha        D(Z, N) - D(Z-2, N-2) - D(He-4), He-4 from the table
//   Q(beta-)   q-beta-minus   D(Z, N) - D(Z+1, N-1)
//   Q(EC)      q-ec           D(Z, N) - D(Z-1, N+1)
//   Q(beta+)   q-beta-plus    Q(EC) - 2 m_e c^2
//
// Because the masses are atomic, the differences of the atoms are the Q
// values as they stand: the electron of beta- decay joins the daughter
// atom's shell, the electron captured is one of the parent atom's; in beta+
// decay the daughter atom sheds an electron and a positron is made, hence
// the 2 m_e c^2. The binding energies of the electrons stay inside the
// atomic masses, as in the evaluation's own tables of B/A, S and Q.
//
// Uncertainty: the masses a quantity takes are treated as independent, so
// the uncertainty is the square root of the sum of the squares of each
// mass's uncertainty times its coefficient (a mass taken twice, as D(n) in
// S(2n) or He-4 in the Q(alpha) of Be-8, counts with its coefficient 2). The
// evaluation knows many differences of neighbours better than their masses
// (they were measured against each other), so its own S and Q can carry a
// smaller uncertainty than this (S(n) of Pb-208: 1.6 keV here, from two
// masses of 1.1 keV each). The value agrees with the evaluation's within
// the rounding of the table's masses (S(n) of Pb-208: 7367.82 here, 7367.87
// from the evaluation's unrounded masses).
//
// Estimated: a quantity is estimated when a mass it takes comes from
// systematics (the evaluation's "#", the column mass_excess_estimated).
//
// No value: a quantity has none when a nuclide it takes has no ground state
// in the table (a neighbour beyond the known nuclides, Z or N below zero,
// the neutron, H-1 or He-4 missing from a table given with --data), when a
// mass it takes is not given with its uncertainty, or when the result is
// not a finite number.
//
// Drip lines: where the separation energies turn negative. A nuclide is
// bound to neutrons where neither S(n) nor S(2n) is below zero, to protons
// where neither S(p) nor S(2p) is (of those it has a value of; without
// either, it plays no part). Along a row of the chart (Z fixed, N
// increasing) the last nuclide bound to neutrons is on the neutron drip
// line where nuclides unbound to neutrons follow it: the heaviest bound
// isotope, as far as the table shows (He-8, Li-11, O-24, F-29, Mg-40 in
// the bundled table; F-31, which NUBASE2020 estimates unbound to two
// neutrons, is not). Along a column (N fixed, Z increasing) the same for
// protons gives the proton drip line (Mg-20 for N = 8). A row or column
// whose last nuclide is bound, where the table ends short of the drip
// line or reaches no further than to it, has none.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nuclides/nuclide_table.h"

namespace nuclides {

// The electron's rest energy in keV: m_e c^2 = 0.510 998 950 00(15) MeV,
// CODATA 2018 (E. Tiesinga et al., Reviews of Modern Physics 93 (2021)
// 025010). Its uncertainty is far below that of any mass excess and is left
// out.
inline constexpr double kElectronRestEnergyKev = 510.99895000;

enum class MassQuantity : std::uint8_t {
  kBindingEnergyPerNucleon,
  kNeutronSeparation,
  kProtonSeparation,
  kTwoNeutronSeparation,
  kTwoProtonSeparation,
  kAlphaDecay,
  kBetaMinusDecay,
  kElectronCapture,
  kBetaPlusDecay,
};
inline constexpr std::size_t kMassQuantityCount = 9;

struct MassQuantityName {
  MassQuantity quantity = MassQuantity::kBindingEnergyPerNucleon;
  std::string_view key;    // "binding-energy", "s-n", ...: options, columns, data
  std::string_view label;  // "B/A", "S(n)", "Q(beta-)", ...: how texts name it
};

// Every quantity, in the order of the enumeration (the table above).
std::span<const MassQuantityName> mass_quantities();
const MassQuantityName& mass_quantity_name(MassQuantity quantity);
// The quantity of that key, nullopt for none.
std::optional<MassQuantity> mass_quantity_of_key(std::string_view key);

struct MassValue {
  double kev = 0;              // the value
  double uncertainty_kev = 0;  // one standard deviation, the masses taken as independent
  bool estimated = false;      // a mass it takes comes from systematics

  bool operator==(const MassValue&) const = default;
};

// The drip lines (above), each a bit of NuclideMasses::last_bound.
enum class DripLine : std::uint8_t {
  kNeutron = 1,  // S(n) and S(2n), along the row
  kProton = 2,   // S(p) and S(2p), along the column
};

// The quantities of one nuclide (its ground state).
struct NuclideMasses {
  int z = 0;
  int n = 0;
  std::array<std::optional<MassValue>, kMassQuantityCount> values;  // by MassQuantity
  // The drip lines whose last bound nuclide it is, DripLine bits or'ed.
  std::uint8_t last_bound = 0;

  bool is_last_bound(DripLine line) const {
    return (last_bound & static_cast<std::uint8_t>(line)) != 0;
  }

  // The quantity's value, nullopt when it has none.
  const std::optional<MassValue>& operator[](MassQuantity quantity) const {
    return values[static_cast<std::size_t>(quantity)];
  }
};

class MassTable {
 public:
  MassTable() = default;
  // Works out every quantity of every ground state of the table.
  explicit MassTable(const NuclideTable& table);

  // Every nuclide that has a ground state in the table, in the table's
  // order (by A, then Z).
  const std::vector<NuclideMasses>& nuclides() const { return nuclides_; }
  // The nuclide of Z and N, or nullptr when the table has no ground state
  // of it.
  const NuclideMasses* find(int z, int n) const;
  // The quantity of the nuclide of Z and N; nullopt when it has none or
  // the table has no such nuclide.
  std::optional<MassValue> value(int z, int n, MassQuantity quantity) const;

 private:
  // Sets last_bound of the nuclides at the ends of the drip lines.
  void mark_drip_lines();

  std::vector<NuclideMasses> nuclides_;
  std::map<std::pair<int, int>, std::size_t> index_;  // by Z and N
};

// A value and its uncertainty as texts, rounded as the evaluation rounds
// its masses: the uncertainty to two significant digits when the first is
// 1 or 2, else to one, and the value to the same decimal place, though
// never to a place coarser than the keV ("8790.356" and "0.005", "7367.8"
// and "1.6", "28670" and "2000"). An exact value (the B/A of the neutron
// and of H-1, 0) takes the decimals it needs, up to nine, and "0". The "#"
// of an estimate is not part of them.
struct MassValueText {
  std::string value;
  std::string uncertainty;

  bool operator==(const MassValueText&) const = default;
};
MassValueText mass_value_text(const MassValue& value);

}  // namespace nuclides
