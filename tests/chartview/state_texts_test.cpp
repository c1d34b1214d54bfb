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

// The table is loaded on the first call and then shared by all tests here, so the reference stays
// valid between them. The error is checked on each call, not just the first, so a failed load
// shows up in every test that asks for a state.
const nuclides::NuclideTable& bundled() {
  static const nuclides::LoadedTable loaded = [] {
    dosfs::FileSystem fs;
    return nuclides::load_table(
        fs, std::filesystem::path(COMPANIONS_SOURCE_DIR) / "tools/data/nuclides.csv");
  }();
  EXPECT_EQ(loaded.error, "");
  return loaded.table;
}

// z and n are the proton and neutron numbers, so U-238 is 92 and 146. State 0 is the ground state,
// 1 and up the excited ones. A state missing from the table is reported and gives empty texts, so
// the caller's comparisons go on without a null pointer.
viewer::StateTexts texts_of(int z, int n, int state) {
  const formats::NuclideProperties* found = bundled().find(z, n, state);
  EXPECT_NE(found, nullptr) << z << " " << n << " " << state;
  return found ? viewer::state_texts(*found) : viewer::StateTexts{};
}

// "B-n 86.3(9) %", a part indented under its total.
std::vector<std::string> mode_texts(const viewer::StateTexts& texts) {
  std::vector<std::string> out;
  for (const viewer::ModeText& mode : texts.modes) {
    // Plain modes and totals stand at the margin; any other role counts as a part and gets two
    // blanks. The indent puts the role into the compared string: for Na-22 the total reads "B+ 100
    // %" and its share "  e+ 90.57(8) %".
    const bool part =
        mode.role != nuclides::BranchRole::kMode && mode.role != nuclides::BranchRole::kTotal;
    out.push_back((part ? "  " : "") + mode.mode + " " + mode.intensity);
  }
  return out;
}

TEST(StateTexts, HalfLivesWithTheirUncertaintiesUnitsAndLimits) {
  struct Case {
    const char* what;
    int z, n, state;
    std::string half_life;
    bool estimated;
  };
  // Each kind of text has a case: a value with its uncertainty, a limit alone, stable with and
  // without a limit, and particle-unstable. None of these is estimated; the loop over the whole
  // table below covers the marked ones.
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
  // For every state the flag must come through unchanged, and the # sign must stay out of the
  // text, since the flag alone carries that mark.
  for (const formats::NuclideProperties& state : bundled().states()) {
    viewer::StateTexts texts = viewer::state_texts(state);
    EXPECT_EQ(texts.half_life_estimated, state.half_life_estimated);
    EXPECT_EQ(texts.half_life.find('#'), std::string::npos) << texts.half_life;
    estimated += texts.half_life_estimated;
  }
  // Without this count the loop would also pass on an empty table, or on one where no state was
  // flagged at all.
  EXPECT_GT(estimated, 100);
}

// Mass excess and excitation give the uncertainty after a ± sign, abundance in brackets as units
// of the last digits: 99.2742(10) % means 99.2742 ± 0.0010.
TEST(StateTexts, SpinMassExcessExcitationAndAbundance) {
  viewer::StateTexts u238 = texts_of(92, 146, 0);
  EXPECT_EQ(u238.spin, "0+");
  EXPECT_EQ(u238.mass_excess, "47307.7 ± 1.5 keV");
  // A ground state has no excitation energy, and the text is then empty, not a zero. Abundance is
  // empty in the same way for Sn-120m below.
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

// A delayed emission is a part of its beta decay, under it with what is
// left; the shares of EC and beta+ under their total; the main branch is
// where most decays end. Each case against NUBASE2020's decay field of the
// nuclide.
TEST(StateTexts, DecayBranchesWithTheirIntensitiesTheMainModeAndTheMainEnd) {
  struct Case {
    const char* what;
    int z, n, state;
    std::vector<std::string> modes;
    // Both numbers are places in the modes list, parts included, and -1 means that the list is
    // empty.
    int main;
    int main_branch;
    // Not the same as having no modes: Ta-180m is stable and still lists a decay, with main mode
    // 0.
    bool stable;
  };
  // In Li-11 the total B- is entry 0 and the main mode, but the main branch is entry 2, B-n with
  // 86.3 %. The B- part of 6.0 % is what the emissions leave of 100. B-15 has only a limit for
  // B-2n, so its remainder, 100 - 98.7, is a limit too. In Na-22 the shares e+ and EC do not move
  // the main branch off the total, as both lead to the same daughter.
  for (const Case& c : {
           Case{"U-238",
                92,
                146,
                0,
                {"A 100 %", "SF 5.44(7)e-5 %", "2B- 2.2(3)e-10 %"},
                0,
                0,
                false},
           Case{"Li-11, beta-delayed emissions under their beta decay",
                3,
                8,
                0,
                {"B- 100 %", "  B- 6.0(10) %", "  B-n 86.3(9) %", "  B-2n 4.1(4) %",
                 "  B-3n 1.9(2) %", "  B-A 1.7(3) %", "  B-d 0.0130(13) %", "  B-t 0.0093(8) %"},
                0,
                2,
                false},
           Case{"Ne-17, beta+ p",
                10,
                7,
                0,
                {"B+ 100 %", "  B+ 2.1(29) %", "  B+p 94.4(29) %", "  B+A 3.51(1) %",
                 "  B+pA 0.014(4) %"},
                0,
                2,
                false},
           Case{"B-15, a part given as a limit",
                5,
                10,
                0,
                {"B- 100 %", "  B- ≤ 1.3 %", "  B-n 98.7(10) %", "  B-2n < 1.5 %"},
                0,
                2,
                false},
           Case{"K-40, electron capture and beta+ beside beta-",
                19,
                21,
                0,
                {"B- 89.28(13) %", "B+ 10.72(13) %"},
                0,
                0,
                false},
           Case{"La-138, electron capture and beta+ the larger",
                57,
                81,
                0,
                {"B+ 65.5(4) %", "B- 34.5(4) %"},
                0,
                0,
                false},
           Case{"Be-7, electron capture alone", 4, 3, 0, {"EC 100 %"}, 0, 0, false},
           Case{"Na-22, the shares of beta+ and electron capture",
                11,
                11,
                0,
                {"B+ 100 %", "  e+ 90.57(8) %", "  EC 9.43(6) %"},
                0,
                0,
                false},
           Case{
               "N-16m, about all by IT", 7, 9, 1, {"IT ≈ 100 %", "B- 0.000389(25) %"}, 0, 0, false},
           Case{"Be-13, intensity unknown", 4, 9, 0, {"n (intensity unknown)"}, 0, 0, false},
           Case{"Ta-180, two measured", 73, 107, 0, {"EC 85(3) %", "B- 15(3) %"}, 0, 0, false},
           Case{"Sn-120, stable", 50, 70, 0, {}, -1, -1, true},
           Case{"Ta-180m, stable, a decay never seen",
                73,
                107,
                1,
                {"B- (intensity unknown)"},
                0,
                0,
                true},
           Case{"Dy-172m, a later mode the larger",
                66,
                106,
                1,
                {"B- 19(3) %", "IT 81(3) %"},
                1,
                1,
                false},
           Case{"Am-242m2, fission",
                95,
                147,
                2,
                {"SF ≈ 100 %", "IT (intensity unknown)"},
                0,
                0,
                false},
       }) {
    SCOPED_TRACE(c.what);
    viewer::StateTexts texts = texts_of(c.z, c.n, c.state);
    // Compares the order as well as the texts. The modes are not sorted by intensity: Dy-172m
    // lists B- with 19 % before IT with 81 %.
    EXPECT_EQ(mode_texts(texts), c.modes);
    // The main mode goes by intensity, not by place, which is why Dy-172m expects 1. A sole mode
    // of unknown intensity, as in Be-13, is still the main one.
    EXPECT_EQ(texts.main_mode, c.main);
    EXPECT_EQ(texts.main_branch, c.main_branch);
    EXPECT_EQ(texts.stable, c.stable);
  }
}

}  // namespace
