// What the fields of the nuclide table mean: decay modes as the evaluation
// writes them, the main one, half-lives and masses as texts and seconds.
#include "nuclides/properties.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nuclides {
namespace {

TEST(DecayModesTest, ParsesTheEvaluationsWays) {
  using M = DecayMode;
  const struct {
    const char* field;
    std::vector<DecayMode> modes;
  } cases[] = {
      {"B-=100;B-n=16 1",
       {M{"B-", "=", "100", "", false, ""}, M{"B-n", "=", "16", "1", false, ""}}},
      {"B+ ?;A=45.2 16", {M{"B+", "", "", "", false, ""}, M{"A", "=", "45.2", "16", false, ""}}},
      {"A~100; SF ?", {M{"A", "~", "100", "", false, ""}, M{"SF", "", "", "", false, ""}}},
      {"B-<10#;A=3.310e-5#",
       {M{"B-", "<", "10", "", true, ""}, M{"A", "=", "3.310e-5", "", true, ""}}},
      {"B+=0.13 +18-8", {M{"B+", "=", "0.13", "+18-8", false, ""}}},
      {"IT=98.6 3[gs=0,m=98.6];B-=1.4 3",
       {M{"IT", "=", "98.6", "3", false, "[gs=0,m=98.6]"}, M{"B-", "=", "1.4", "3", false, ""}}},
      {"B-= ?;IT=?", {M{"B-", "", "", "", false, ""}, M{"IT", "", "", "", false, ""}}},
      // A semicolon missing in the evaluation: two modes all the same.
      {"B+ ?; B+p ? 2p ?",
       {M{"B+", "", "", "", false, ""}, M{"B+p", "", "", "", false, ""},
        M{"2p", "", "", "", false, ""}}},
      {"IS=0.01201 32;B- ?", {M{"B-", "", "", "", false, ""}}},
      {"24Ne+26Ne=8.9e-11 10", {M{"24Ne+26Ne", "=", "8.9e-11", "10", false, ""}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_decay_modes(c.field), c.modes) << c.field;
}

TEST(DecayModesTest, MainModeIsTheFirstUnlessALaterOneIsLarger) {
  const struct {
    const char* field;
    const char* main;
  } cases[] = {
      {"B-=100;B-n=16 1", "B-"},
      {"B-=19 3;IT=81 3", "IT"},
      {"B+ ?;A=45.2 16", "B+"},   // unknown first: it is the main one
      {"A=45;B+ ?;SF=50", "SF"},  // unknown later: never
      {"B=72 8;IT=28 8", "B"},
      {"EC=85 3;B-=15 3", "EC"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(main_decay_mode(parse_decay_modes(c.field)), c.main) << c.field;
  }
}

NuclideProperties with_half_life(std::string value, std::string unit, bool estimated,
                                 std::string seconds) {
  NuclideProperties s;
  s.half_life = std::move(value);
  s.half_life_unit = std::move(unit);
  s.half_life_estimated = estimated;
  s.half_life_s = std::move(seconds);
  return s;
}

TEST(HalfLifeTest, AsPrintedAndInSeconds) {
  EXPECT_EQ(half_life_text(with_half_life("4.463", "Gy", false, "1.40839e+17")), "4.463 Gy");
  EXPECT_EQ(half_life_text(with_half_life("10", "ms", true, "0.01")), "10# ms");
  EXPECT_EQ(half_life_text(with_half_life(">999", "ns", false, "9.99e-07")), ">999 ns");
  EXPECT_EQ(half_life_text(with_half_life("stbl", "", false, "inf")), "stable");
  EXPECT_EQ(half_life_text(with_half_life("p-unst", "", false, "")), "p-unst");
  EXPECT_EQ(half_life_text(with_half_life("", "", false, "")), "");

  EXPECT_EQ(half_life_seconds(with_half_life("609.8", "s", false, "609.8")), 609.8);
  EXPECT_TRUE(std::isinf(*half_life_seconds(with_half_life("stbl", "", false, "inf"))));
  EXPECT_EQ(half_life_seconds(with_half_life("", "", false, "")), std::nullopt);
  EXPECT_TRUE(is_stable(with_half_life("stbl", "", false, "inf")));
}

TEST(HalfLifeTest, UnitsInSeconds) {
  EXPECT_EQ(unit_seconds("m"), 60.0);
  EXPECT_EQ(unit_seconds("y"), 31556926.0);
  EXPECT_EQ(unit_seconds("My"), 1e6 * 31556926.0);
  EXPECT_EQ(unit_seconds("ys"), 1e-24);
  EXPECT_EQ(unit_seconds("min"), std::nullopt);
  for (std::size_t i = 1; i < time_units().size(); ++i) {
    EXPECT_LT(time_units()[i].seconds, time_units()[i - 1].seconds) << time_units()[i].name;
  }
}

TEST(MassExcessTest, MarksSystematics) {
  NuclideProperties s;
  EXPECT_EQ(mass_excess_text(s), "");
  s.mass_excess_kev = "28670";
  s.mass_excess_estimated = true;
  EXPECT_EQ(mass_excess_text(s), "28670#");
}

}  // namespace
}  // namespace nuclides
