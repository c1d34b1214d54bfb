// What the page says of nuclide states of the bundled table: the
// evaluation's digits with their uncertainties, limits, systematics marked,
// decay modes with their intensities in the evaluation's short form.
#include "chartview/state_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dosfs/file.h"
#include "nuclides/nuclide_table.h"

namespace {

const nuclides::NuclideTable& bundled() {
  static const nuclides::LoadedTable loaded = [] {
    dosfs::FileSystem fs;
    return nuclides::load_table(
        fs, std::filesystem::path(COMPANIONS_SOURCE_DIR) / "tools/data/nuclides.csv");
  }();
  EXPECT_EQ(loaded.error, "");
  return loaded.table;
}

viewer::StateTexts texts_of(int z, int n, int state) {
  const formats::NuclideProperties* found = bundled().find(z, n, state);
  EXPECT_NE(found, nullptr) << z << " " << n << " " << state;
  return found ? viewer::state_texts(*found) : viewer::StateTexts{};
}

std::vector<std::string> mode_texts(const viewer::StateTexts& texts) {
  std::vector<std::string> out;
  for (const viewer::ModeText& mode : texts.modes) out.push_back(mode.mode + ": " + mode.text);
  return out;
}

TEST(StateTexts, HalfLivesWithTheirUncertaintiesUnitsAndLimits) {
  struct Case {
    const char* what;
    int z, n, state;
    std::string half_life;
    bool estimated;
  };
  for (const Case& c : {
           Case{"H-3", 1, 2, 0, "12.32 ± 0.02 y", false},
           Case{"the neutron", 0, 1, 0, "609.8 ± 0.6 s", false},
           Case{"U-238", 92, 146, 0, "4.463 ± 0.003 Gy", false},
           Case{"Sn-120m in microseconds", 50, 70, 1, "11.8 ± 0.5 µs", false},
           Case{"C-11 in minutes", 6, 5, 0, "20.3402 ± 0.0053 min", false},
           Case{"Sn-120, stable", 50, 70, 0, "stable", false},
           Case{"Ta-180m, stable as far as known", 73, 107, 1, "stable (> 45 Py)", false},
           Case{"Li-3, unbound", 3, 0, 0, "particle-unstable", false},
           Case{"Ne-16, a lower limit", 10, 6, 0, "> 5.7 zs", false},
           Case{"Te-120, a limit written without a blank", 52, 68, 0, "stable (> 1.6 Zy)", false},
           Case{"Be-13, an uncertainty larger than the value", 4, 9, 0, "1.0 ± 0.7 zs", false},
       }) {
    SCOPED_TRACE(c.what);
    viewer::StateTexts texts = texts_of(c.z, c.n, c.state);
    EXPECT_EQ(texts.half_life, c.half_life);
    EXPECT_EQ(texts.half_life_estimated, c.estimated);
  }
  // A value from systematics is marked, the others not.
  int estimated = 0;
  for (const formats::NuclideProperties& state : bundled().states()) {
    viewer::StateTexts texts = viewer::state_texts(state);
    EXPECT_EQ(texts.half_life_estimated, state.half_life_estimated);
    EXPECT_EQ(texts.half_life.find('#'), std::string::npos) << texts.half_life;
    estimated += texts.half_life_estimated;
  }
  EXPECT_GT(estimated, 100);
}

TEST(StateTexts, SpinMassExcessExcitationAndAbundance) {
  viewer::StateTexts u238 = texts_of(92, 146, 0);
  EXPECT_EQ(u238.spin, "0+");
  EXPECT_EQ(u238.mass_excess, "47307.7 ± 1.5 keV");
  EXPECT_EQ(u238.excitation, "");
  EXPECT_EQ(u238.abundance, "99.2742(10) %");
  viewer::StateTexts h1 = texts_of(1, 0, 0);
  EXPECT_EQ(h1.spin, "1/2+");  // "1/2+*", measured directly
  EXPECT_FALSE(h1.spin_estimated);
  EXPECT_EQ(h1.mass_excess, "7288.971064 ± 0.000013 keV");
  EXPECT_EQ(h1.abundance, "99.9855(78) %");
  viewer::StateTexts sn120m = texts_of(50, 70, 1);
  EXPECT_EQ(sn120m.excitation, "2481.63 ± 0.06 keV");
  EXPECT_EQ(sn120m.spin, "7-");
  EXPECT_EQ(sn120m.abundance, "");
  // Li-3: from systematics, and marked so.
  viewer::StateTexts li3 = texts_of(3, 0, 0);
  EXPECT_EQ(li3.spin, "3/2-");
  EXPECT_TRUE(li3.spin_estimated);
  EXPECT_EQ(li3.mass_excess, "28670 ± 2000 keV");
  EXPECT_TRUE(li3.mass_excess_estimated);
  // Isospin stays with the spin and parity.
  EXPECT_EQ(texts_of(7, 9, 1).spin, "0-      T=1");
}

TEST(StateTexts, DecayModesWithTheirIntensitiesAndTheMainOne) {
  struct Case {
    const char* what;
    int z, n, state;
    std::vector<std::string> modes;
    int main;
    bool stable;
  };
  for (const Case& c : {
           Case{"U-238",
                92,
                146,
                0,
                {"A: α 100 %", "SF: SF 5.44(7)e-5 %", "2B-: 2β− 2.2(3)e-10 %"},
                0,
                false},
           Case{"Li-11, beta-delayed emissions",
                3,
                8,
                0,
                {"B-: β− 100 %", "B-n: β−n 86.3(9) %", "B-2n: β−2n 4.1(4) %", "B-3n: β−3n 1.9(2) %",
                 "B-A: β−α 1.7(3) %", "B-d: β−d 0.0130(13) %", "B-t: β−t 0.0093(8) %"},
                0,
                false},
           Case{"N-16m, about all by IT",
                7,
                9,
                1,
                {"IT: IT ≈ 100 %", "B-: β− 0.000389(25) %"},
                0,
                false},
           Case{"Be-13, intensity unknown", 4, 9, 0, {"n: n (intensity unknown)"}, 0, false},
           Case{"Ta-180, two measured", 73, 107, 0, {"EC: EC 85(3) %", "B-: β− 15(3) %"}, 0, false},
           Case{"Sn-120, stable", 50, 70, 0, {}, -1, true},
           Case{"Ta-180m, stable, a decay never seen",
                73,
                107,
                1,
                {"B-: β− (intensity unknown)"},
                0,
                true},
       }) {
    SCOPED_TRACE(c.what);
    viewer::StateTexts texts = texts_of(c.z, c.n, c.state);
    EXPECT_EQ(mode_texts(texts), c.modes);
    EXPECT_EQ(texts.main_mode, c.main);
    EXPECT_EQ(texts.stable, c.stable);
  }
  // Where a later mode is larger, it is the main one (Dy-172m).
  viewer::StateTexts dy172m = texts_of(66, 106, 1);
  EXPECT_EQ(mode_texts(dy172m), (std::vector<std::string>{"B-: β− 19(3) %", "IT: IT 81(3) %"}));
  EXPECT_EQ(dy172m.main_mode, 1);
}

}  // namespace
