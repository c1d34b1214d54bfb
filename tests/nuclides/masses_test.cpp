// What follows from the masses of the bundled table, held to the published
// values of the 2020 mass evaluation, to the physics of the decays the table
// lists and to each other; estimates, missing neighbours and the texts; the
// drip lines.
#include "nuclides/masses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "bundled_table.h"
#include "nuclides/properties.h"

namespace nuclides {
namespace {

using Q = MassQuantity;

}  // namespace

void PrintTo(const MassValueText& text, std::ostream* out) {
  *out << text.value << " (" << text.uncertainty << ")";
}

namespace {

const MassTable& bundled_masses() {
  static const MassTable masses(bundled_table());
  return masses;
}

// The published values: B/A as the evaluation's mass table prints it
// (AME2020, mass_1.mas20); S(n), Q(alpha) and Q(beta-) from the unrounded
// mass excesses of that table (Pb-207 -22451.968, Pb-208 -21748.519,
// n 8071.31806, U-238 47307.732, Th-234 40612.958, He-4 2424.91587,
// H-3 14949.81090, He-3 14931.21888 keV). The bundled table carries the
// masses rounded as NUBASE2020 prints them (Pb-208 -21748.5, Th-234
// 40613.0), so a value may differ by that rounding, times the coefficients
// of the masses: the tolerance of each row. The uncertainty is the
// table's, its masses taken as independent.
TEST(MassTableTest, AgreesWithThePublishedEvaluation) {
  const struct {
    const char* nuclide;
    int z;
    int n;
    MassQuantity quantity;
    double published_kev;
    double tolerance_kev;
    double uncertainty_kev;
  } cases[] = {
      // 0.27 keV of Fe-56's mass over 56 nucleons, as the evaluation's 0.0048
      {"Fe-56", 26, 30, Q::kBindingEnergyPerNucleon, 8790.3563, 0.001, 0.0048},
      {"Ni-62", 28, 34, Q::kBindingEnergyPerNucleon, 8794.5555, 0.001, 0.0065},
      // sqrt(1.1^2 + 1.1^2); the evaluation, which knows the two masses
      // against each other, gives less
      {"Pb-208", 82, 126, Q::kNeutronSeparation, 7367.869, 0.1, 1.556},
      {"U-238", 92, 146, Q::kAlphaDecay, 4269.858, 0.1, 3.002},
      {"H-3", 1, 2, Q::kBetaMinusDecay, 18.59202, 0.00001, 0.0001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.nuclide) + " " + std::string(mass_quantity_name(c.quantity).label));
    std::optional<MassValue> value = bundled_masses().value(c.z, c.n, c.quantity);
    ASSERT_TRUE(value.has_value());
    EXPECT_NEAR(value->kev, c.published_kev, c.tolerance_kev);
    EXPECT_NEAR(value->uncertainty_kev, c.uncertainty_kev, 0.0005);
    EXPECT_FALSE(value->estimated);
  }
}

// The decays the table lists are those its masses allow: every measured
// beta- emitter has Q(beta-) > 0, every alpha emitter Q(alpha) > 0, every
// neutron or proton emitter a negative separation energy, and so on.
TEST(MassTableTest, TheDecaysOfTheTableAreAllowedByItsMasses) {
  const struct {
    const char* decay;
    MassQuantity quantity;
    bool positive;
  } rules[] = {
      {"B-", Q::kBetaMinusDecay, true},        {"A", Q::kAlphaDecay, true},
      {"B+", Q::kElectronCapture, true},       {"EC", Q::kElectronCapture, true},
      {"n", Q::kNeutronSeparation, false},     {"p", Q::kProtonSeparation, false},
      {"2n", Q::kTwoNeutronSeparation, false}, {"2p", Q::kTwoProtonSeparation, false},
  };
  int checked = 0;
  int against_the_sign = 0;
  for (const NuclideProperties& state : bundled_table().states()) {
    if (state.state != 0) continue;
    for (const auto& rule : rules) {
      if (state.decay != rule.decay) continue;
      std::optional<MassValue> value = bundled_masses().value(state.z, state.n, rule.quantity);
      if (!value || value->estimated) continue;
      ++checked;
      // Within its uncertainty: B-18 (n) has S(n) = 1(283) keV from the
      // rounded masses, -5 keV from the evaluation's own.
      const double signed_kev = rule.positive ? value->kev : -value->kev;
      EXPECT_GT(signed_kev, -value->uncertainty_kev)
          << state.symbol << "-" << state.a << " " << state.decay << ": " << value->kev;
      if (signed_kev <= 0) ++against_the_sign;
    }
  }
  EXPECT_GT(checked, 2000);
  EXPECT_LE(against_the_sign, 1);
}

// The definitions hold to each other over the whole table: B = A B/A gives
// the separation energies and Q(alpha), Q(beta-) of a nuclide is the Q(EC)
// of its daughter with the sign turned, S(2n) is two steps of S(n).
TEST(MassTableTest, TheQuantitiesAgreeWithEachOther) {
  const MassTable& masses = bundled_masses();
  auto binding = [&](int z, int n) -> std::optional<double> {
    auto per_nucleon = masses.value(z, n, Q::kBindingEnergyPerNucleon);
    if (!per_nucleon) return std::nullopt;
    return per_nucleon->kev * (z + n);
  };
  constexpr double kRounding = 1e-6;  // keV: only the sums' rounding in a double
  int checked = 0;
  for (const NuclideMasses& m : masses.nuclides()) {
    SCOPED_TRACE("Z " + std::to_string(m.z) + " N " + std::to_string(m.n));
    const auto b = binding(m.z, m.n);
    ASSERT_TRUE(b.has_value());
    if (auto s = m[Q::kNeutronSeparation]) {
      EXPECT_NEAR(s->kev, *b - *binding(m.z, m.n - 1), kRounding);
      ++checked;
    }
    if (auto s = m[Q::kProtonSeparation]) {
      EXPECT_NEAR(s->kev, *b - *binding(m.z - 1, m.n), kRounding);
    }
    if (auto s = m[Q::kTwoNeutronSeparation]) {
      EXPECT_NEAR(
          s->kev,
          m[Q::kNeutronSeparation]->kev + masses.value(m.z, m.n - 1, Q::kNeutronSeparation)->kev,
          kRounding);
    }
    if (auto s = m[Q::kTwoProtonSeparation]) {
      EXPECT_NEAR(s->kev, *b - *binding(m.z - 2, m.n), kRounding);
    }
    if (auto q = m[Q::kAlphaDecay]) {
      EXPECT_NEAR(q->kev, *binding(m.z - 2, m.n - 2) + *binding(2, 2) - *b, kRounding);
    }
    if (auto q = m[Q::kBetaMinusDecay]) {
      auto daughter = masses.value(m.z + 1, m.n - 1, Q::kElectronCapture);
      ASSERT_TRUE(daughter.has_value());
      EXPECT_NEAR(q->kev, -daughter->kev, kRounding);
      EXPECT_EQ(q->uncertainty_kev, daughter->uncertainty_kev);
    }
    if (auto q = m[Q::kElectronCapture]) {
      auto plus = m[Q::kBetaPlusDecay];
      ASSERT_TRUE(plus.has_value());
      EXPECT_NEAR(plus->kev, q->kev - 1021.9979, 0.00001);
      EXPECT_EQ(plus->uncertainty_kev, q->uncertainty_kev);
      EXPECT_EQ(plus->estimated, q->estimated);
    } else {
      EXPECT_FALSE(m[Q::kBetaPlusDecay].has_value());
    }
  }
  EXPECT_GT(checked, 3000);
}

// Be-6 is measured, Be-5 only estimated (37140# keV) and Li-5 measured: the
// S(n) of Be-6 rests on an estimate, its S(p) does not. Be-6 emits two
// protons: its S(2p) is negative.
TEST(MassTableTest, AQuantityThatTakesAnEstimatedMassIsEstimated) {
  const NuclideMasses* be6 = bundled_masses().find(4, 2);
  ASSERT_NE(be6, nullptr);
  ASSERT_TRUE((*be6)[Q::kNeutronSeparation].has_value());
  EXPECT_TRUE((*be6)[Q::kNeutronSeparation]->estimated);
  EXPECT_NEAR((*be6)[Q::kNeutronSeparation]->uncertainty_kev, std::hypot(2000.0, 5.0), 0.001);
  ASSERT_TRUE((*be6)[Q::kProtonSeparation].has_value());
  EXPECT_FALSE((*be6)[Q::kProtonSeparation]->estimated);
  EXPECT_NEAR((*be6)[Q::kProtonSeparation]->kev, 11680 + 7288.971064 - 18375, 1e-6);
  ASSERT_TRUE((*be6)[Q::kTwoProtonSeparation].has_value());
  EXPECT_LT((*be6)[Q::kTwoProtonSeparation]->kev, 0);
  EXPECT_TRUE((*be6)[Q::kBindingEnergyPerNucleon].has_value());
  EXPECT_FALSE((*be6)[Q::kBindingEnergyPerNucleon]->estimated);

  // Every quantity of a nuclide whose own mass is an estimate is one.
  const NuclideMasses* og294 = bundled_masses().find(118, 176);
  ASSERT_NE(og294, nullptr);
  int values = 0;
  for (const std::optional<MassValue>& value : og294->values) {
    if (!value) continue;
    EXPECT_TRUE(value->estimated);
    ++values;
  }
  EXPECT_GE(values, 5);
}

// A neighbour the table does not hold gives no value, and nothing else is
// lost with it.
TEST(MassTableTest, WithoutItsNeighbourAQuantityHasNoValue) {
  const MassTable& masses = bundled_masses();
  const struct {
    const char* nuclide;
    int z;
    int n;
    std::vector<MassQuantity> none;
  } cases[] = {
      // no nucleus of no nucleon; n and H-1 are bound by nothing
      {"n",
       0,
       1,
       {Q::kNeutronSeparation, Q::kProtonSeparation, Q::kTwoNeutronSeparation,
        Q::kTwoProtonSeparation, Q::kAlphaDecay, Q::kElectronCapture, Q::kBetaPlusDecay}},
      {"H-1",
       1,
       0,
       {Q::kNeutronSeparation, Q::kProtonSeparation, Q::kTwoNeutronSeparation,
        Q::kTwoProtonSeparation, Q::kAlphaDecay, Q::kBetaMinusDecay}},
      // no He-2, no dineutron, no nucleus of no nucleon
      {"He-4", 2, 2, {Q::kTwoNeutronSeparation, Q::kTwoProtonSeparation, Q::kAlphaDecay}},
      // the heaviest nuclide: no element 119, no Ts-296
      {"Og-295", 118, 177, {Q::kBetaMinusDecay, Q::kElectronCapture, Q::kBetaPlusDecay}},
  };
  for (const auto& c : cases) {
    const NuclideMasses* nuclide = masses.find(c.z, c.n);
    ASSERT_NE(nuclide, nullptr) << c.nuclide;
    for (const MassQuantityName& name : mass_quantities()) {
      const bool none = std::find(c.none.begin(), c.none.end(), name.quantity) != c.none.end();
      EXPECT_EQ((*nuclide)[name.quantity].has_value(), !none) << c.nuclide << " " << name.label;
    }
  }
  EXPECT_EQ(masses.value(0, 1, Q::kBindingEnergyPerNucleon), (MassValue{0, 0, false}));
  EXPECT_NEAR(masses.value(0, 1, Q::kBetaMinusDecay)->kev, 782.347, 0.001);  // the free neutron
  EXPECT_EQ(masses.find(0, 0), nullptr);
  EXPECT_EQ(masses.value(119, 176, Q::kAlphaDecay), std::nullopt);
  EXPECT_EQ(masses.nuclides().size(), 3558u);
}

NuclideProperties ground_state(int z, int n, std::string mass, std::string uncertainty,
                               bool estimated = false) {
  NuclideProperties s;
  s.z = z;
  s.n = n;
  s.a = z + n;
  s.mass_excess_kev = std::move(mass);
  s.mass_excess_unc_kev = std::move(uncertainty);
  s.mass_excess_estimated = estimated;
  return s;
}

// A table given with --data may lack the neutron, H-1 or He-4, or a mass.
TEST(MassTableTest, ATableWithoutTheFixedNuclidesOrAMassGivesWhatItCan) {
  const MassTable masses(NuclideTable({
      ground_state(1, 2, "14949.81090", "0.00008"),  // H-3
      ground_state(2, 1, "14931.21888", "0.00006"),  // He-3
      ground_state(2, 2, "2424.91587", "0.00015"),   // He-4
      ground_state(3, 1, "", ""),                    // Li-4, no mass
      ground_state(2, 3, "11231", "20"),             // He-5
      ground_state(3, 2, "11680", ""),               // Li-5, no uncertainty
  }));
  EXPECT_NEAR(masses.value(1, 2, Q::kBetaMinusDecay)->kev, 18.59202, 1e-6);
  EXPECT_NEAR(masses.value(2, 1, Q::kElectronCapture)->kev, -18.59202, 1e-6);
  // No neutron, no H-1: no B/A, no separation energy.
  for (const NuclideMasses& nuclide : masses.nuclides()) {
    for (MassQuantity none :
         {Q::kBindingEnergyPerNucleon, Q::kNeutronSeparation, Q::kProtonSeparation,
          Q::kTwoNeutronSeparation, Q::kTwoProtonSeparation}) {
      EXPECT_FALSE(nuclide[none].has_value()) << nuclide.z << " " << nuclide.n;
    }
  }
  EXPECT_FALSE(masses.value(2, 2, Q::kBetaMinusDecay).has_value());  // Li-4 has no mass
  EXPECT_FALSE(masses.value(2, 3, Q::kBetaMinusDecay).has_value());  // nor Li-5 an uncertainty
  EXPECT_FALSE(masses.value(3, 2, Q::kElectronCapture).has_value());
  EXPECT_EQ(masses.nuclides().size(), 6u);
}

// A mass a quantity takes twice counts with its coefficient: the
// uncertainties of the neutron and He-4 are made large here to show it.
TEST(MassTableTest, AMassTakenTwiceCountsTwice) {
  const MassTable masses(NuclideTable({
      ground_state(0, 1, "8071.3181", "10"),        // n
      ground_state(1, 0, "7288.971064", "0"),       // H-1
      ground_state(2, 2, "2424.91587", "1"),        // He-4
      ground_state(2, 4, "17592.10", "0.05"),       // He-6
      ground_state(4, 4, "4941.67", "0.04", true),  // Be-8, estimated here
  }));
  std::optional<MassValue> s2n = masses.value(2, 4, Q::kTwoNeutronSeparation);
  ASSERT_TRUE(s2n.has_value());
  EXPECT_NEAR(s2n->kev, 2424.91587 + 2 * 8071.3181 - 17592.10, 1e-6);
  EXPECT_NEAR(s2n->uncertainty_kev, std::sqrt(1.0 + 20.0 * 20.0 + 0.05 * 0.05), 1e-9);
  EXPECT_FALSE(s2n->estimated);
  std::optional<MassValue> alpha = masses.value(4, 4, Q::kAlphaDecay);
  ASSERT_TRUE(alpha.has_value());
  EXPECT_NEAR(alpha->kev, 4941.67 - 2 * 2424.91587, 1e-6);
  EXPECT_NEAR(alpha->uncertainty_kev, std::sqrt(2.0 * 2.0 + 0.04 * 0.04), 1e-9);
  EXPECT_TRUE(alpha->estimated);
  // B of the neutron is its own mass less itself: 0, whatever its uncertainty.
  EXPECT_EQ(masses.value(0, 1, Q::kBindingEnergyPerNucleon), (MassValue{0, 0, false}));
}

// The neutron drip line of the bundled table up to magnesium, row by row:
// the heaviest isotope bound to neutrons, with unbound ones after it. Neon
// has none: its last isotope in the table, Ne-34, is bound. F-31, which the
// evaluation estimates unbound to two neutrons, is not on it. The proton
// drip line of a few columns: He-4 (N = 2: Li-5 and Be-6 are unbound), C-9
// (N = 3), O-13 (N = 5), Mg-20 (N = 8).
TEST(DripLineTest, TheLastBoundNuclidesOfTheBundledTable) {
  const MassTable& masses = bundled_masses();
  std::map<int, int> neutron_line;  // Z -> N
  std::map<int, int> proton_line;   // N -> Z
  for (const NuclideMasses& nuclide : masses.nuclides()) {
    if (nuclide.is_last_bound(DripLine::kNeutron)) {
      EXPECT_FALSE(neutron_line.contains(nuclide.z)) << "two in the row of Z = " << nuclide.z;
      neutron_line[nuclide.z] = nuclide.n;
    }
    if (nuclide.is_last_bound(DripLine::kProton)) {
      EXPECT_FALSE(proton_line.contains(nuclide.n)) << "two in the column of N = " << nuclide.n;
      proton_line[nuclide.n] = nuclide.z;
    }
  }
  const std::map<int, int> light = {{1, 2},  {2, 6},  {3, 8},  {4, 10},  {5, 14}, {6, 16},
                                    {7, 16}, {8, 16}, {9, 20}, {11, 26}, {12, 28}};
  std::map<int, int> found(neutron_line.begin(), neutron_line.upper_bound(12));
  EXPECT_EQ(found, light);
  for (auto [n, z] : std::map<int, int>{{2, 2}, {3, 6}, {5, 8}, {8, 12}}) {
    EXPECT_EQ(proton_line.contains(n) ? proton_line.at(n) : -1, z) << "N = " << n;
  }
  // Every one of them is bound, and an unbound isotope comes after it.
  auto unbound = [&](int z, int n) {
    for (MassQuantity q : {Q::kNeutronSeparation, Q::kTwoNeutronSeparation}) {
      std::optional<MassValue> value = masses.value(z, n, q);
      if (value && value->kev < 0) return true;
    }
    return false;
  };
  for (auto [z, n] : neutron_line) {
    EXPECT_FALSE(unbound(z, n)) << "Z = " << z << ", N = " << n;
    bool after = false;
    for (int beyond = n + 1; beyond < n + 10; ++beyond) after = after || unbound(z, beyond);
    EXPECT_TRUE(after) << "Z = " << z << ", N = " << n;
  }
}

// A nuclide is bound where neither separation energy of its side is below
// zero; a row whose last nuclide is bound has no drip line; without H-1,
// no S(p) and no proton drip line at all. The neutron's mass excess is 1000
// keV here, the masses of lithium and beryllium are made for the S(n):
//   N     1  2    3    4     5     6     7    8
//   Li S(n)  500  600  -100  -500  200   300  -50
//   Li S(2n)      1100 500   -600  -300  500  250
//   Be S(n)  -10  2000
TEST(DripLineTest, BoundByBothSeparationEnergiesAndOnlyWhereUnboundOnesFollow) {
  const MassTable masses(NuclideTable({
      ground_state(0, 1, "1000", "1"), ground_state(3, 1, "0", "1"), ground_state(3, 2, "500", "1"),
      ground_state(3, 3, "900", "1"), ground_state(3, 4, "2000", "1"),
      ground_state(3, 5, "3500", "1"),
      ground_state(3, 6, "4300", "1"),  // S(n) of 200 keV, but S(2n) below zero
      ground_state(3, 7, "5000", "1"),  // bound again: the last bound lithium
      ground_state(3, 8, "6050", "1"), ground_state(4, 2, "0", "1"),
      ground_state(4, 3, "1010", "1"),
      ground_state(4, 4, "10", "1"),  // bound, and the last: no line
  }));
  std::vector<std::pair<int, int>> marked;
  for (const NuclideMasses& nuclide : masses.nuclides()) {
    EXPECT_FALSE(nuclide.is_last_bound(DripLine::kProton)) << nuclide.z << " " << nuclide.n;
    if (nuclide.is_last_bound(DripLine::kNeutron)) marked.emplace_back(nuclide.z, nuclide.n);
  }
  EXPECT_EQ(marked, (std::vector<std::pair<int, int>>{{3, 7}}));
  EXPECT_NEAR(masses.value(3, 6, Q::kTwoNeutronSeparation)->kev, -300, 1e-9);
}

TEST(MassValueTextTest, RoundedAsTheEvaluationRoundsItsMasses) {
  const struct {
    MassValue value;
    MassValueText text;
  } cases[] = {
      {{8790.35589, 0.00483, false}, {"8790.356", "0.005"}},
      {{7367.818, 1.5556, false}, {"7367.8", "1.6"}},
      {{4269.784, 3.0017, false}, {"4270", "3"}},
      {{18.59202, 0.0001, false}, {"18.59202", "0.00010"}},
      {{-1372.137, 5.0, false}, {"-1372", "5"}},
      {{28670, 2000, true}, {"28670", "2000"}},
      {{28670.4, 2003.7, true}, {"28670", "2004"}},
      {{12.345, 0.96, false}, {"12.3", "1.0"}},  // rounded up to a leading 1
      {{12.345, 0.0296, false}, {"12.345", "0.030"}},
      {{-0.0004, 0.02, false}, {"0.000", "0.020"}},  // no "-0.000"
      {{0, 0, false}, {"0", "0"}},                   // the neutron's B/A
      {{782.5, 0, false}, {"782.5", "0"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mass_value_text(c.value), c.text) << c.value.kev << " " << c.value.uncertainty_kev;
  }
}

TEST(MassQuantityTest, KeysAndLabels) {
  const char* keys[] = {"binding-energy", "s-n",          "s-p",  "s-2n",       "s-2p",
                        "q-alpha",        "q-beta-minus", "q-ec", "q-beta-plus"};
  ASSERT_EQ(mass_quantities().size(), std::size(keys));
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(mass_quantity_of_key(keys[i]), mass_quantities()[i].quantity) << keys[i];
    EXPECT_EQ(mass_quantity_name(mass_quantities()[i].quantity).key, keys[i]);
  }
  EXPECT_EQ(mass_quantity_name(Q::kBetaMinusDecay).label, "Q(beta-)");
  EXPECT_EQ(mass_quantity_of_key("q-beta"), std::nullopt);
}

}  // namespace
}  // namespace nuclides
