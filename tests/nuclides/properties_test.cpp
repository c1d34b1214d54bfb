// What the fields of the nuclide table mean: decay modes as the evaluation
// writes them, the parts of each and what they leave, the main one and the
// branch most decays end by, half-lives and masses as texts and seconds.
#include "nuclides/properties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "bundled_table.h"

namespace nuclides {
namespace {

// The expected values give, in order, the mode, relation, intensity, uncertainty, estimated flag
// and bracketed text. Numbers stay as the text that was written, so 3.310e-5 keeps its trailing
// zero. A # leaves the intensity and sets the flag instead: <10# becomes "<", "10", true. A
// question mark means unknown size and leaves both relation and intensity empty, even where an
// equals sign stands before it. An IS entry is an abundance, not a decay, and gives no mode.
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

// The choice starts with the first mode and moves on only to a later one with a known, larger
// intensity. In A=45;B+ ?;SF=50 the unknown B+ is passed over and SF wins with 50 against 45. In
// B+ ?;A=45.2 16 the first has no number to be beaten by, so it stays.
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
  // The field goes through the parser first, so a failure here can come from either function. An
  // empty field gives an empty list, whose main mode is the empty string.
  for (const auto& c : cases) {
    EXPECT_EQ(main_decay_mode(parse_decay_modes(c.field)), c.main) << c.field;
  }
}

}  // namespace

// GoogleTest finds this printer by argument-dependent lookup, which does not look into an unnamed
// namespace. That is why the unnamed namespace closes above and opens again below. A remainder of
// Li-11 prints as "remainder B- =6.0(10) of 0".
void PrintTo(const DecayBranch& branch, std::ostream* out) {
  // Indexed by the numeric value of the role, so the texts must stay in the order of the
  // enumerators, and a new role needs a text here or the index runs past the end.
  static constexpr const char* kRoles[] = {"mode", "total", "delayed", "share", "remainder"};
  *out << kRoles[static_cast<int>(branch.role)] << " " << branch.mode.mode << " "
       << branch.mode.relation << branch.mode.intensity << "(" << branch.mode.uncertainty << ")"
       << (branch.mode.estimated ? "#" : "") << " of " << branch.total;
}

namespace {

// A branch as the cases write it: role, mode, relation, intensity,
// uncertainty, total; estimated only where a case says so.
DecayBranch branch(BranchRole role, std::string mode, std::string relation, std::string intensity,
                   std::string uncertainty = "", int total = -1, bool estimated = false) {
  // The bracketed text is left empty, so these cases cannot expect a field with brackets. The
  // total is the index of the parent branch in the same list, with -1 for a branch that stands on
  // its own.
  return {DecayMode{std::move(mode), std::move(relation), std::move(intensity),
                    std::move(uncertainty), estimated, ""},
          role, total};
}

// The delayed emissions stand under their beta decay, the shares of
// electron capture and beta+ under theirs; each total leaves a remainder to
// its own daughter, and the branch most decays end by is the largest end.
// The fields are NUBASE2020's, of the nuclides named.
TEST(DecayBranchesTest, PartsUnderTheirTotalWhatIsLeftAndTheMainEnd) {
  using R = BranchRole;
  // The remainder is the total less its delayed parts, rounded to the digits its uncertainty
  // allows. For Li-11 the parts add up to 94.0223, leaving 5.9777, written 6.0; their
  // uncertainties combine in quadrature, the root of 0.81 + 0.16 + 0.04 + 0.09 being about 1.0,
  // written 10 in units of the last digit. A limit or an unknown part is not subtracted and turns
  // the result into an upper bound: B-15 leaves <=1.3, from 100 - 98.7.
  const struct {
    const char* what;
    // The order of the modes matters: EC after B+ is a share of it, while EC before B+ is a mode
    // of its own. Delayed parts need not follow their total directly, as I-112 shows with A in
    // between.
    const char* field;
    // A total comes first, then its shares, the remainder, the delayed parts in field order, and
    // only then the next mode. A mode with shares alone keeps the role kMode and gets no
    // remainder. The remainder is dropped where a part without uncertainty takes the whole, as in
    // Li-8, but kept as 0.0 where an uncertainty is left, as in Ca-35.
    std::vector<DecayBranch> branches;
    // Index into the expected branches, or -1 for none. Totals with delayed parts and shares are
    // not ends, so for Tb-142 it is 3, the remainder of 99.9978, and not the e+ share of 96.8. An
    // unknown remainder gives way to a part above half, 60 in the case here, but not to the 0.0020
    // of Bk-240.
    int main;
  } cases[] = {
      {"Li-11: most end at Be-10, after a neutron",
       "B-=100;B-n=86.3 9;B-2n=4.1 4;B-3n=1.9 2;B-A=1.7 3;B-d=0.0130 13;B-t=0.0093 8",
       {branch(R::kTotal, "B-", "=", "100"), branch(R::kRemainder, "B-", "=", "6.0", "10", 0),
        branch(R::kDelayed, "B-n", "=", "86.3", "9", 0),
        branch(R::kDelayed, "B-2n", "=", "4.1", "4", 0),
        branch(R::kDelayed, "B-3n", "=", "1.9", "2", 0),
        branch(R::kDelayed, "B-A", "=", "1.7", "3", 0),
        branch(R::kDelayed, "B-d", "=", "0.0130", "13", 0),
        branch(R::kDelayed, "B-t", "=", "0.0093", "8", 0)},
       2},
      {"Ne-17: beta+ p, the remainder's uncertainty larger than it",
       "B+=100;B+p=94.4 29;B+A=3.51 1;B+pA=0.014 4",
       {branch(R::kTotal, "B+", "=", "100"), branch(R::kRemainder, "B+", "=", "2.1", "29", 0),
        branch(R::kDelayed, "B+p", "=", "94.4", "29", 0),
        branch(R::kDelayed, "B+A", "=", "3.51", "1", 0),
        branch(R::kDelayed, "B+pA", "=", "0.014", "4", 0)},
       2},
      {"B-15: a part given as a limit leaves a bound",
       "B-=100;B-n=98.7 10;B-2n<1.5",
       {branch(R::kTotal, "B-", "=", "100"), branch(R::kRemainder, "B-", "<=", "1.3", "", 0),
        branch(R::kDelayed, "B-n", "=", "98.7", "10", 0),
        branch(R::kDelayed, "B-2n", "<", "1.5", "", 0)},
       2},
      {"Be-11: a part of unknown size leaves a bound",
       "B-=100;B-A=3.3 1;B-p=0.0013 3;B-n ?",
       {branch(R::kTotal, "B-", "=", "100"), branch(R::kRemainder, "B-", "<=", "96.70", "", 0),
        branch(R::kDelayed, "B-A", "=", "3.3", "1", 0),
        branch(R::kDelayed, "B-p", "=", "0.0013", "3", 0),
        branch(R::kDelayed, "B-n", "", "", "", 0)},
       1},
      {"Li-8: all of it delayed, nothing left",
       "B-=100;B-A=100",
       {branch(R::kTotal, "B-", "=", "100"), branch(R::kDelayed, "B-A", "=", "100", "", 0)},
       1},
      {"Yb-149: about all of it delayed",
       "B+=100;B+p~100",
       {branch(R::kTotal, "B+", "=", "100"), branch(R::kDelayed, "B+p", "~", "100", "", 0)},
       1},
      {"Ca-35: none left, within its uncertainty",
       "B+=100;B+p=95.8 14;B+2p=4.2 3",
       {branch(R::kTotal, "B+", "=", "100"), branch(R::kRemainder, "B+", "=", "0.0", "14", 0),
        branch(R::kDelayed, "B+p", "=", "95.8", "14", 0),
        branch(R::kDelayed, "B+2p", "=", "4.2", "3", 0)},
       2},
      {"Ac-230: a tiny part, the digits it takes",
       "B-=100;B-SF=1.2e-6 4",
       {branch(R::kTotal, "B-", "=", "100"), branch(R::kRemainder, "B-", "=", "99.9999988", "4", 0),
        branch(R::kDelayed, "B-SF", "=", "1.2e-6", "4", 0)},
       1},
      {"Na-22: the shares of electron capture and beta+ end where their total ends",
       "B+=100;e+=90.57 8;EC=9.43 6",
       {branch(R::kMode, "B+", "=", "100"), branch(R::kShare, "e+", "=", "90.57", "8", 0),
        branch(R::kShare, "EC", "=", "9.43", "6", 0)},
       0},
      {"Tb-142: shares first, then the remainder and the delayed part",
       "B+=100;e+=96.8 4;EC=3.2 4;B+p=0.0022 11",
       {branch(R::kTotal, "B+", "=", "100"), branch(R::kShare, "e+", "=", "96.8", "4", 0),
        branch(R::kShare, "EC", "=", "3.2", "4", 0),
        branch(R::kRemainder, "B+", "=", "99.9978", "11", 0),
        branch(R::kDelayed, "B+p", "=", "0.0022", "11", 0)},
       3},
      {"Np-228: fission delayed after electron capture alone; a mode of its own after",
       "EC=59 7;A=41 7;B+SF=0.012 6",
       {branch(R::kTotal, "EC", "=", "59", "7"), branch(R::kRemainder, "EC", "=", "59", "7", 0),
        branch(R::kDelayed, "B+SF", "=", "0.012", "6", 0), branch(R::kMode, "A", "=", "41", "7")},
       1},
      {"I-112: an approximate total, its parts after another mode",
       "B+~100;A~0.0012;B+p=0.88 10;B+A=0.104 12",
       {branch(R::kTotal, "B+", "~", "100"), branch(R::kRemainder, "B+", "~", "99.02", "", 0),
        branch(R::kDelayed, "B+p", "=", "0.88", "10", 0),
        branch(R::kDelayed, "B+A", "=", "0.104", "12", 0), branch(R::kMode, "A", "~", "0.0012")},
       1},
      {"Y-97m: a total given as a lower limit",
       "B->99.3;IT<0.7;B-n=0.11 3",
       {branch(R::kTotal, "B-", ">", "99.3"), branch(R::kRemainder, "B-", ">", "99.19", "", 0),
        branch(R::kDelayed, "B-n", "=", "0.11", "3", 0), branch(R::kMode, "IT", "<", "0.7")},
       1},
      {"Bk-240: a total of unknown size leaves an unknown remainder, the main end",
       "B+ ?;A ?;B+SF=0.0020 13",
       {branch(R::kTotal, "B+", "", ""), branch(R::kRemainder, "B+", "", "", "", 0),
        branch(R::kDelayed, "B+SF", "=", "0.0020", "13", 0), branch(R::kMode, "A", "", "")},
       1},
      {"an unknown total and a part of more than half: the part",
       "B- ?;B-n=60 5",
       {branch(R::kTotal, "B-", "", ""), branch(R::kRemainder, "B-", "", "", "", 0),
        branch(R::kDelayed, "B-n", "=", "60", "5", 0)},
       2},
      {"Ho-164: electron capture listed before beta+ is no share of it",
       "EC=61 1;B+=39 1",
       {branch(R::kMode, "EC", "=", "61", "1"), branch(R::kMode, "B+", "=", "39", "1")},
       0},
      {"Mn-54: beta+ a share of electron capture",
       "EC=100;B-=0.93e-4;e+=1.28e-7 25",
       {branch(R::kMode, "EC", "=", "100"), branch(R::kShare, "e+", "=", "1.28e-7", "25", 0),
        branch(R::kMode, "B-", "=", "0.93e-4")},
       0},
      {"B-20: delayed emissions without their beta decay are modes of their own",
       "n=100;B-n ?;B-2n ?",
       {branch(R::kMode, "n", "=", "100"), branch(R::kMode, "B-n", "", ""),
        branch(R::kMode, "B-2n", "", "")},
       0},
      {"an estimate in a part makes the remainder one",
       "B-=100;B-n=30# 10",
       {branch(R::kTotal, "B-", "=", "100"), branch(R::kRemainder, "B-", "=", "70", "10", 0, true),
        branch(R::kDelayed, "B-n", "=", "30", "10", 0, true)},
       1},
      {"Dy-172m: the main mode a later one",
       "B-=19 3;IT=81 3",
       {branch(R::kMode, "B-", "=", "19", "3"), branch(R::kMode, "IT", "=", "81", "3")},
       1},
      {"none", "", {}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<DecayBranch> branches = decay_branches(parse_decay_modes(c.field));
    // The comparison covers order as well as content, since the totals are positions in this very
    // list.
    EXPECT_EQ(branches, c.branches);
    EXPECT_EQ(main_branch(branches), c.main);
  }
}

// Every state of the bundled table: each listed mode is a branch once, a
// part stands after its total, the remainder and the parts of an exact
// total add up to it, and the main mode of the parts is the one the table
// gives (its decay column) where it gives one.
TEST(DecayBranchesTest, HoldForEveryStateOfTheTable) {
  // Counts the totals met, so that the end of the test can tell that the sums were really checked.
  int totals = 0;
  for (const NuclideProperties& state : bundled_table().states()) {
    SCOPED_TRACE(state.symbol + "-" + std::to_string(state.a) + " state " +
                 std::to_string(state.state) + ": " + state.decay_modes);
    const std::vector<DecayMode> modes = parse_decay_modes(state.decay_modes);
    const std::vector<DecayBranch> branches = decay_branches(modes);
    std::size_t listed = 0;
    for (std::size_t i = 0; i < branches.size(); ++i) {
      const DecayBranch& b = branches[i];
      // The remainder is computed and not written in the field, so it is left out of the count
      // compared with the parsed modes.
      listed += b.role != BranchRole::kRemainder;
      if (b.total >= 0) {
        // Checked with ASSERT because the next line uses the index; a failure ends the whole
        // sweep, not just this state.
        ASSERT_LT(b.total, static_cast<int>(i));
        const BranchRole total = branches[static_cast<std::size_t>(b.total)].role;
        // A share may hang under a plain mode, because a mode whose only parts are shares keeps
        // that role. A remainder or a delayed part needs a real total.
        EXPECT_TRUE(total == BranchRole::kTotal ||
                    (total == BranchRole::kMode && b.role == BranchRole::kShare));
      }
      if (b.role != BranchRole::kTotal) continue;
      ++totals;
      const bool given = b.mode.relation == "=";
      // The intensity may be empty when the relation is not "=", and std::stod throws on empty
      // text. The 0 is never compared, since exact is then false.
      const double whole = given ? std::stod(b.mode.intensity) : 0;
      double sum = 0;
      double rounding = 0;  // half the last digit of the remainder
      bool exact = given;
      for (const DecayBranch& part : branches) {
        // Shares split the same total a second way, so adding them would count it twice: the 96.8
        // and 3.2 of Tb-142 already make 100, as do its remainder and delayed part, 99.9978 +
        // 0.0022.
        if (part.total != static_cast<int>(i) || part.role == BranchRole::kShare) continue;
        // One limit, approximation or unknown part is enough to make the sum meaningless as an
        // equality.
        if (part.mode.relation != "=") exact = false;
        if (!part.mode.intensity.empty()) sum += std::stod(part.mode.intensity);
        if (part.role == BranchRole::kRemainder) {
          // The digits after the point set the tolerance, which relies on the remainder being in
          // plain decimals. For 6.0 there is one decimal and a tolerance of 0.05, which covers the
          // Li-11 sum of 100.0223; for 59 there is none, and 0.5 is allowed.
          const std::size_t point = part.mode.intensity.find('.');
          const int decimals = point == std::string::npos
                                   ? 0
                                   : static_cast<int>(part.mode.intensity.size() - point - 1);
          rounding = 0.5 * std::pow(10.0, -decimals);
        }
      }
      if (exact) {
        // Without a remainder the rounding is 0, and the 1e-9 alone absorbs the floating-point
        // error of the sum.
        EXPECT_NEAR(sum, whole, rounding + 1e-9);
      }
    }
    EXPECT_EQ(listed, modes.size());
    const int main = main_branch(branches);
    // There is a main branch exactly when the field lists a mode, even if all sizes are unknown.
    EXPECT_EQ(main < 0, modes.empty());
    if (main >= 0 && !state.decay.empty() && state.decay != "stable") {
      const DecayBranch& end = branches[static_cast<std::size_t>(main)];
      // The decay column names the mode, not the end reached through it, so a part is traced one
      // step up to its total: B-n, the main end of Li-11, is compared as B-.
      const DecayBranch& top = end.total < 0 ? end : branches[static_cast<std::size_t>(end.total)];
      EXPECT_EQ(top.mode.mode, state.decay);
    }
  }
  // Without this, a change that no longer gave the role kTotal would skip the sums and still pass.
  EXPECT_GT(totals, 700);
}

// Fills only the four half-life fields, all but the flag as text in the table's form. A limit sign
// belongs to the value, as in ">999".
NuclideProperties with_half_life(std::string value, std::string unit, bool estimated,
                                 std::string seconds) {
  NuclideProperties s;
  s.half_life = std::move(value);
  s.half_life_unit = std::move(unit);
  s.half_life_estimated = estimated;
  s.half_life_s = std::move(seconds);
  return s;
}

// The # goes between number and unit. A value without a unit gets no trailing space, and of the
// words only stbl is rewritten, while p-unst passes through as it is.
TEST(HalfLifeTest, AsPrintedAndInSeconds) {
  EXPECT_EQ(half_life_text(with_half_life("4.463", "Gy", false, "1.40839e+17")), "4.463 Gy");
  EXPECT_EQ(half_life_text(with_half_life("10", "ms", true, "0.01")), "10# ms");
  EXPECT_EQ(half_life_text(with_half_life(">999", "ns", false, "9.99e-07")), ">999 ns");
  EXPECT_EQ(half_life_text(with_half_life("stbl", "", false, "inf")), "stable");
  EXPECT_EQ(half_life_text(with_half_life("p-unst", "", false, "")), "p-unst");
  EXPECT_EQ(half_life_text(with_half_life("", "", false, "")), "");

  EXPECT_EQ(half_life_seconds(with_half_life("609.8", "s", false, "609.8")), 609.8);
  // Stable means infinity, not a missing value; std::nullopt is kept for a state whose half-life
  // is not given.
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
  // The list must fall strictly from the longest unit to the shortest, so two units of equal
  // length would fail too. Starting at 1 gives the first comparison a predecessor.
  for (std::size_t i = 1; i < time_units().size(); ++i) {
    EXPECT_LT(time_units()[i].seconds, time_units()[i - 1].seconds) << time_units()[i].name;
  }
}

// A state without a mass excess gives an empty text; the # is added to the number only when the
// estimated flag is set.
TEST(MassExcessTest, MarksSystematics) {
  NuclideProperties s;
  EXPECT_EQ(mass_excess_text(s), "");
  s.mass_excess_kev = "28670";
  s.mass_excess_estimated = true;
  EXPECT_EQ(mass_excess_text(s), "28670#");
}

}  // namespace
}  // namespace nuclides
