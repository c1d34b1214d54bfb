/*
 * Derives binding, separation and decay energies from ground-state mass excesses and marks the
 * last bound nuclides. terms_of() writes a quantity as a weighted sum of masses, merged() joins
 * repeated nuclides, and the MassTable constructor evaluates the sums for each ground state. A
 * quantity with a missing mass stays empty instead of becoming zero. mark_drip_lines() then reads
 * the finished values, so it has to run last.
 */
#include "nuclides/masses.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "nuclides/rounding.h"

namespace nuclides {
namespace {

// Indexed by the enumeration value, so the rows must keep the order of MassQuantity.
constexpr std::array<MassQuantityName, kMassQuantityCount> kNames = {{
    {MassQuantity::kBindingEnergyPerNucleon, "binding-energy", "B/A"},
    {MassQuantity::kNeutronSeparation, "s-n", "S(n)"},
    {MassQuantity::kProtonSeparation, "s-p", "S(p)"},
    {MassQuantity::kTwoNeutronSeparation, "s-2n", "S(2n)"},
    {MassQuantity::kTwoProtonSeparation, "s-2p", "S(2p)"},
    {MassQuantity::kAlphaDecay, "q-alpha", "Q(alpha)"},
    {MassQuantity::kBetaMinusDecay, "q-beta-minus", "Q(beta-)"},
    {MassQuantity::kElectronCapture, "q-ec", "Q(EC)"},
    {MassQuantity::kBetaPlusDecay, "q-beta-plus", "Q(beta+)"},
}};

constexpr bool names_follow_the_enumeration() {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (static_cast<std::size_t>(kNames[i].quantity) != i) return false;
  }
  return true;
}
// Stops the build when rows are out of order. A missing row is caught as well, since the empty row
// left at the end would hold quantity 0.
static_assert(names_follow_the_enumeration());

// The fixed nuclides the quantities take besides the neighbours.
constexpr std::pair<int, int> kNeutron = {0, 1};
// The pairs are Z, then N. Hydrogen-1 stands in for the proton so that the electrons balance in
// sums of atomic masses.
constexpr std::pair<int, int> kHydrogen1 = {1, 0};
constexpr std::pair<int, int> kHelium4 = {2, 2};

// A ground-state mass excess as the table gives it.
struct Mass {
  double kev = 0;
  double uncertainty_kev = 0;
  bool estimated = false;
};

// The whole text must be a number: "12.5" passes, while "", "12.5x" and "+3" give none. from_chars
// also reads "inf" and "nan", hence the isfinite test.
std::optional<double> to_double(std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<Mass> mass_of(const NuclideProperties& state) {
  std::optional<double> kev = to_double(state.mass_excess_kev);
  std::optional<double> uncertainty = to_double(state.mass_excess_unc_kev);
  // A mass without a readable uncertainty counts as unknown.
  if (!kev || !uncertainty) return std::nullopt;
  return Mass{*kev, std::fabs(*uncertainty), state.mass_excess_estimated};
}

// One mass of a sum: the nuclide of Z and N, taken so many times.
struct Term {
  int z = 0;
  int n = 0;
  double coefficient = 0;
};

// The masses the quantity of the nuclide of Z and N adds up (the table in
// masses.h); Q(beta+) is Q(EC)'s, less the two electrons.
std::vector<Term> terms_of(MassQuantity quantity, int z, int n) {
  const auto [nz, nn] = kNeutron;
  const auto [hz, hn] = kHydrogen1;
  const auto [az, an] = kHelium4;
  switch (quantity) {
    case MassQuantity::kBindingEnergyPerNucleon:
      return {{hz, hn, double(z)}, {nz, nn, double(n)}, {z, n, -1}};
    case MassQuantity::kNeutronSeparation:
      // In the separation and decay sums the mass numbers on both sides balance, which is why mass
      // excesses can replace full masses. A neighbour may get a negative Z or N; it is then simply
      // not found in the table.
      return {{z, n - 1, 1}, {nz, nn, 1}, {z, n, -1}};
    case MassQuantity::kProtonSeparation:
      return {{z - 1, n, 1}, {hz, hn, 1}, {z, n, -1}};
    case MassQuantity::kTwoNeutronSeparation:
      return {{z, n - 2, 1}, {nz, nn, 2}, {z, n, -1}};
    case MassQuantity::kTwoProtonSeparation:
      return {{z - 2, n, 1}, {hz, hn, 2}, {z, n, -1}};
    case MassQuantity::kAlphaDecay:
      return {{z, n, 1}, {z - 2, n - 2, -1}, {az, an, -1}};
    case MassQuantity::kBetaMinusDecay:
      return {{z, n, 1}, {z + 1, n - 1, -1}};
    case MassQuantity::kElectronCapture:
    case MassQuantity::kBetaPlusDecay:
      return {{z, n, 1}, {z - 1, n + 1, -1}};
  }
  return {};
}

// The terms with those of one nuclide added together, and those that
// cancel (the neutron's own B) left out.
std::vector<Term> merged(std::vector<Term> terms) {
  // Joining must come before the uncertainties are squared. The alpha decay of Z = 4, N = 4 lists
  // helium-4 twice with -1; merged to -2 it adds 4u² to the variance, where two separate terms
  // would add only 2u².
  std::vector<Term> out;
  for (const Term& term : terms) {
    auto same = std::find_if(out.begin(), out.end(),
                             [&](const Term& t) { return t.z == term.z && t.n == term.n; });
    if (same == out.end()) {
      out.push_back(term);
    } else {
      same->coefficient += term.coefficient;
    }
  }
  // The coefficients are small whole numbers, so comparing with 0 is exact. Dropped terms also
  // need no mass in the table.
  std::erase_if(out, [](const Term& t) { return t.coefficient == 0; });
  return out;
}

}  // namespace

std::span<const MassQuantityName> mass_quantities() { return kNames; }

const MassQuantityName& mass_quantity_name(MassQuantity quantity) {
  return kNames[static_cast<std::size_t>(quantity)];
}

// Matches the key exactly, letter case included.
std::optional<MassQuantity> mass_quantity_of_key(std::string_view key) {
  for (const MassQuantityName& name : kNames) {
    if (name.key == key) return name.quantity;
  }
  return std::nullopt;
}

MassTable::MassTable(const NuclideTable& table) {
  std::vector<std::optional<Mass>> masses;
  for (const NuclideProperties& state : table.states()) {
    if (state.state != 0) continue;
    // The index holds for both nuclides_ and masses, which grow in step; a state without a usable
    // mass therefore still gets its place in each. If a nuclide repeats, emplace keeps the first
    // position.
    index_.emplace(std::pair(state.z, state.n), nuclides_.size());
    nuclides_.push_back(NuclideMasses{state.z, state.n, {}});
    masses.push_back(mass_of(state));
  }
  auto mass_at = [&](int z, int n) -> const std::optional<Mass>* {
    auto found = index_.find({z, n});
    return found == index_.end() ? nullptr : &masses[found->second];
  };

  for (NuclideMasses& nuclide : nuclides_) {
    for (const MassQuantityName& name : kNames) {
      double sum = 0;
      double variance = 0;
      bool estimated = false;
      bool known = true;
      for (const Term& term : merged(terms_of(name.quantity, nuclide.z, nuclide.n))) {
        const std::optional<Mass>* mass = mass_at(term.z, term.n);
        // Absent from the table and present without a mass are treated alike.
        if (mass == nullptr || !*mass) {
          known = false;
          break;
        }
        sum += term.coefficient * (*mass)->kev;
        // Uncertainties add in quadrature, as for independent masses: 3 and 4 keV give 5.
        const double spread = term.coefficient * (*mass)->uncertainty_kev;
        variance += spread * spread;
        estimated = estimated || (*mass)->estimated;
      }
      if (!known) continue;
      MassValue value{sum, std::sqrt(variance), estimated};
      if (name.quantity == MassQuantity::kBindingEnergyPerNucleon) {
        const double a = nuclide.z + nuclide.n;
        value.kev /= a;
        value.uncertainty_kev /= a;
      } else if (name.quantity == MassQuantity::kBetaPlusDecay) {
        value.kev -= 2 * kElectronRestEnergyKev;
      }
      // Finite inputs can still overflow in the sum or the square; such a value stays empty.
      if (!std::isfinite(value.kev) || !std::isfinite(value.uncertainty_kev)) continue;
      nuclide.values[static_cast<std::size_t>(name.quantity)] = value;
    }
  }
  mark_drip_lines();
}

void MassTable::mark_drip_lines() {
  // The nuclides of each row in order of N (index_ is ordered by Z, then N)
  // and of each column in order of Z.
  std::vector<std::size_t> by_row;
  for (const auto& [numbers, i] : index_) by_row.push_back(i);
  std::vector<std::size_t> by_column = by_row;
  std::stable_sort(by_column.begin(), by_column.end(), [&](std::size_t a, std::size_t b) {
    return std::pair(nuclides_[a].n, nuclides_[a].z) < std::pair(nuclides_[b].n, nuclides_[b].z);
  });
  // The neutron line walks along N at fixed Z with S(n) and S(2n), the proton line along Z at
  // fixed N with S(p) and S(2p).
  for (DripLine line : {DripLine::kNeutron, DripLine::kProton}) {
    const bool along_rows = line == DripLine::kNeutron;
    const std::vector<std::size_t>& order = along_rows ? by_row : by_column;
    const std::array<MassQuantity, 2> separations =
        along_rows
            ? std::array{MassQuantity::kNeutronSeparation, MassQuantity::kTwoNeutronSeparation}
            : std::array{MassQuantity::kProtonSeparation, MassQuantity::kTwoProtonSeparation};
    auto line_of = [&](std::size_t i) { return along_rows ? nuclides_[i].z : nuclides_[i].n; };
    // Whether nuclide i is bound (nullopt: it has neither value).
    auto bound_at = [&](std::size_t i) -> std::optional<bool> {
      std::optional<bool> bound;
      for (MassQuantity q : separations) {
        if (const std::optional<MassValue>& value = nuclides_[i][q]) {
          // Each known separation energy must be at least 0: S(n) = 500 with S(2n) = -100 is
          // unbound. A missing one has no say.
          bound = bound.value_or(true) && value->kev >= 0;
        }
      }
      return bound;
    };
    // Walks each row (or column) out: its last bound nuclide, and whether
    // an unbound one comes after it.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t last = kNone;
    bool unbound_after = false;
    auto mark = [&] {
      if (last != kNone && unbound_after) {
        // Joined by OR, since one nuclide can end both its row and its column.
        nuclides_[last].last_bound |= static_cast<std::uint8_t>(line);
      }
      last = kNone;
      unbound_after = false;
    };
    for (std::size_t k = 0; k < order.size(); ++k) {
      const std::size_t i = order[k];
      // A change of row or column closes the previous one before nuclide i is looked at.
      if (k > 0 && line_of(i) != line_of(order[k - 1])) mark();
      const std::optional<bool> is_bound = bound_at(i);
      if (!is_bound) continue;
      if (*is_bound) {
        last = i;
        // A bound nuclide after an unbound one reopens the walk: bound, unbound, bound leaves no
        // mark, because the table ends before an unbound neighbour shows the limit.
        unbound_after = false;
      } else {
        unbound_after = true;
      }
    }
    // The last row or column has no successor to close it.
    mark();
  }
}

// The pointer leads into nuclides_, so it must not outlive the table.
const NuclideMasses* MassTable::find(int z, int n) const {
  auto found = index_.find({z, n});
  return found == index_.end() ? nullptr : &nuclides_[found->second];
}

std::optional<MassValue> MassTable::value(int z, int n, MassQuantity quantity) const {
  const NuclideMasses* nuclide = find(z, n);
  return nuclide == nullptr ? std::nullopt : (*nuclide)[quantity];
}

MassValueText mass_value_text(const MassValue& value) {
  if (std::optional<int> decimals = rounded_decimals(value.uncertainty_kev)) {
    return {fixed_text(value.kev, *decimals), fixed_text(value.uncertainty_kev, *decimals)};
  }
  std::string exact = fixed_text(value.kev, kMostDecimals);
  // Without this test the zero trimming would turn "100" into "1". With a decimal point, "12.500"
  // becomes "12.5" and "8.000" becomes "8".
  if (exact.find('.') != std::string::npos) {
    exact.erase(exact.find_last_not_of('0') + 1);
    if (exact.back() == '.') exact.pop_back();
  }
  return {exact, "0"};
}

}  // namespace nuclides
