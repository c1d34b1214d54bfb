// okapix-make-chart, the built tool, in a data directory whose reference
// tables okapix-make-refdata made from the installed nuclide table: every
// source it writes is compiled by the built OKAPIX, and the chart file
// says which legend entry and text each nuclide got.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "formats/chart_file.h"
#include "formats/reference_tables.h"
#include "make_chart_fixture.h"
#include "test_support.h"

namespace tools_testing {
namespace {

const State kU238{238, 92, 0}, kU235{235, 92, 0}, kSn120{120, 50, 0}, kBe8{8, 4, 0}, kBe9{9, 4, 0},
    kTc99{99, 43, 0}, kTc99m{99, 43, 1}, kFe56{56, 26, 0}, kFe57{57, 26, 0}, kCo60{60, 27, 0},
    kNa22{22, 11, 0}, kCf254{254, 98, 0}, kH5{5, 1, 0}, kLi5{5, 3, 0}, kLi3{3, 3, 0}, kLi7{7, 3, 0},
    kNeutron{1, 0, 0}, kH1{1, 1, 0}, kH2{2, 1, 0}, kB10{10, 5, 0}, kC11{11, 6, 0},
    kPo212{212, 84, 0}, kRn222{222, 86, 0}, kTa180m{180, 73, 1}, kOg294{294, 118, 0},
    kTs294{294, 117, 0}, kPb208{208, 82, 0}, kH3{3, 1, 0}, kH4{4, 1, 0}, kBe7{7, 4, 0},
    kK40{40, 19, 0}, kHe4{4, 2, 0}, kO16{16, 8, 0}, kSc46{46, 21, 0};

TEST_F(MakeChartTest, EachPropertyGivesKnownNuclidesTheirClass) {
  const struct {
    std::vector<std::string> options;
    std::vector<std::pair<State, Assigned>> expected;  // legend "": not on the chart
  } cases[] = {
      {{"--colour-by", "decay", "--isomers"},
       {{kU238, {"alpha", "4.463 Gy"}},
        {kSn120, {"stable", "stable"}},
        {kTc99, {"beta-", "211.1 ky"}},
        {kTc99m, {"isomeric tr.", "6.0066 h"}},
        {kNa22, {"beta+ / EC", "2.6019 y"}},
        {kCf254, {"spont. fission", "60.5 d"}},
        {kH5, {"neutron emis.", "86 ys"}},
        {kLi5, {"proton emis.", "370 ys"}},
        {kLi3, {"proton emis.", "p-unst"}}}},
      {{"--colour-by", "half-life", "--isomers"},
       {{kBe8, {"< 1 ms", "81.9 as"}},
        {kPo212, {"< 1 ms", "294.4 ns"}},
        {kOg294, {"< 1 ms", "0.7 ms"}},
        {kTs294, {"1 ms - 1 s", "70 ms"}},
        {kNeutron, {"1 min - 1 h", "609.8 s"}},
        {kC11, {"1 min - 1 h", "20.3402 m"}},
        {kTc99m, {"1 h - 1 d", "6.0066 h"}},
        {kRn222, {"1 d - 1 y", "3.8215 d"}},
        {kCo60, {"1 y - 1 My", "5.2714 y"}},
        {kTc99, {"1 y - 1 My", "211.1 ky"}},
        {kU235, {">= 1 My", "704 My"}},
        {kU238, {">= 1 My", "4.463 Gy"}},
        {kFe56, {"stable", "stable"}},
        {kTa180m, {"stable", "stable"}},
        {kLi3, {"", ""}}}},
      {{"--colour-by", "even-odd", "--text", "mass-excess"},
       {{kU238, {"Z even N even", "47307.7"}},
        {kBe8, {"Z even N even", "4941.67"}},
        {kLi3, {"Z odd N even", "28670#"}},
        {kFe57, {"Z even N odd", "-60182.02"}},
        {kTc99, {"Z odd N even", "-87327.9"}},
        {kCo60, {"Z odd N odd", "-61650.4"}},
        {kTc99m, {"", ""}}}},
      {{"--colour-by", "discovery", "--text", "discovery"},
       {{kU238, {"before 1900", "1896"}},
        {kRn222, {"before 1900", "1899"}},
        {kSn120, {"1900-1929", "1926"}},
        {kBe8, {"1930-1939", "1932"}},
        {kCo60, {"1940-1949", "1941"}},
        {kCf254, {"1950-1959", "1955"}},
        {kOg294, {"1990-2009", "2004"}},
        {kTs294, {"2010 and later", "2010"}},
        {kLi3, {"", ""}}}},
      // Spin and parity both: positive parity first, then negative.
      {{"--colour-by", "spin-parity", "--text", "jpi", "--isomers"},
       {{kU238, {"0+", "0+"}},
        {kH2, {"1+ to 3+", "1+*"}},
        {kB10, {"1+ to 3+", "3+*"}},
        {kCo60, {">= 4+", "5+*"}},
        {kH1, {"1/2+, 3/2+", "1/2+*"}},
        {kTc99, {">= 5/2+", "9/2+*"}},
        {kTc99m, {"1/2-, 3/2-", "1/2-*"}},
        {kSc46, {">= 4+", "4+*"}},
        {kLi7, {"1/2-, 3/2-", "3/2-*"}},
        {kTa180m, {">= 4-", "9-"}},
        {kTs294, {"", ""}}}},
      {{"--colour-by", "abundance", "--text", "abundance", "--isomers"},
       {{kU238, {"90 - 100 %", "99.2742 %"}},
        {kFe56, {"90 - 100 %", "91.754 %"}},
        {kSn120, {"20 - 50 %", "32.58 %"}},
        {kB10, {"10 - 20 %", "19.65 %"}},
        {kFe57, {"1 - 5 %", "2.119 %"}},
        {kU235, {"0.1 - 1 %", "0.7204 %"}},
        {kH2, {"< 0.1 %", "0.0145 %"}},
        {kTa180m, {"< 0.1 %", "0.01201 %"}},
        {kBe9, {"100 %", "100 %"}},
        {kCo60, {"", ""}}}},
      {{"--colour-by", "decay", "--text", "none"}, {{kU238, {"alpha", " "}}, {kTc99m, {"", ""}}}},
      // What follows from the masses: ground states only, in MeV, the
      // value below zero (unbound, or the decay closed) a class of its own;
      // the texts in keV, "#" where an estimated mass goes into them.
      {{"--colour-by", "binding-energy", "--text", "binding-energy"},
       {{kFe56, {">= 8.7 MeV", "8790.356"}},
        {kPb208, {"7.75 - 8 MeV", "7867.453"}},
        {kU238, {"7.5 - 7.75 MeV", "7570.126"}},
        {kHe4, {"7 - 7.5 MeV", "7073.91561"}},
        {kH1, {"< 5 MeV", "0  "}}}},  // a text of one character is stored so
      {{"--colour-by", "s-n", "--text", "s-n"},
       {{kPb208, {"6 - 8 MeV", "7367.8"}},
        {kFe56, {"10 - 12 MeV", "11197.1"}},
        {kH4, {"< 0 (unbound)", "-1599"}},
        {kH1, {"", ""}}}},
      {{"--colour-by", "s-p", "--text", "s-p"},
       {{kPb208, {"8 - 10 MeV", "8003"}},
        {kFe56, {"10 - 12 MeV", "10183.6"}},
        {kBe7, {"4 - 6 MeV", "5606.85"}},
        {kNeutron, {"", ""}}}},
      {{"--colour-by", "s-2n", "--text", "s-2n"},
       {{kPb208, {"12 - 16 MeV", "14105.6"}}, {kBe7, {">= 30 MeV", "37514#"}}, {kH2, {"", ""}}}},
      {{"--colour-by", "s-2p", "--text", "s-2p"},
       {{kPb208, {"12 - 16 MeV", "15380"}}, {kFe56, {"16 - 20 MeV", "18249.72"}}}},
      {{"--colour-by", "q-alpha", "--text", "q-alpha"},
       {{kU238, {"4 - 5 MeV", "4270"}},
        {kPb208, {"0 - 2 MeV", "516.7"}},
        {kFe56, {"< 0 (no alpha)", "-7612.57"}}}},
      {{"--colour-by", "q-beta-minus", "--text", "q-beta-minus"},
       {{kH3, {"0 - 1 MeV", "18.59202"}},
        {kNeutron, {"0 - 1 MeV", "782.3470"}},
        {kK40, {"1 - 2 MeV", "1310.90"}},
        {kU238, {"< 0 (no beta-)", "-146.9"}}}},
      // Between 0 and 2 m_e c^2 electron capture alone (Be-7), above it
      // beta+ too (K-40, Na-22).
      {{"--colour-by", "q-ec", "--text", "q-ec"},
       {{kBe7, {"0 - 1.022 MeV", "861.90"}},
        {kK40, {"1.022 - 2 MeV", "1504.40"}},
        {kNa22, {"2 - 4 MeV", "2843.33"}},
        {kFe56, {"< 0 (no EC)", "-3695.5"}}}},
      // A quantity of the masses as the text of another colouring: none for
      // an isomer.
      {{"--colour-by", "decay", "--text", "q-alpha", "--isomers"},
       {{kU238, {"alpha", "4270"}}, {kTc99m, {"isomeric tr.", " "}}}},
  };
  int number = 0;
  for (const auto& c : cases) {
    const std::string name = std::string("p") + std::to_string(++number);
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"-o", "personal/" + name + ".cmp"});
    ProgramResult made = make_chart(arguments, *dir_);
    ASSERT_EQ(made.status, 0) << c.options[1] << ": " << made.output;
    std::map<State, Assigned> chart = compile(name);
    EXPECT_EQ(made.output,
              "personal/" + name + ".cmp written: " + std::to_string(chart.size()) + " nuclides\n");
    for (const auto& [state, expected] : c.expected) {
      auto found = chart.find(state);
      const std::string what = c.options[1] + " " + std::to_string(std::get<0>(state)) + "," +
                               std::to_string(std::get<1>(state)) + "," +
                               std::to_string(std::get<2>(state));
      if (expected.legend.empty()) {
        EXPECT_EQ(found, chart.end()) << what;
        continue;
      }
      ASSERT_NE(found, chart.end()) << what;
      EXPECT_EQ(found->second.legend, expected.legend) << what;
      EXPECT_EQ(found->second.text, expected.text) << what;
    }
  }
}

// A lower bound is in its class: half-lives of exactly 1 ms, 1 s, 1 min,
// 1 h, 1 d, 1 y (365.2422 d) and 1 My, years of exactly 1900, 1930, ...
TEST_F(MakeChartTest, ClassesTakeTheirLowerBound) {
  std::string table =
      testing_support::read_file(std::string(COMPANIONS_SOURCE_DIR) + "/tools/data/nuclides.csv");
  table.resize(table.find('\n') + 1);
  const struct {
    const char* seconds;
    int year;
    int half_life_class;
    int discovery_class;
  } states[] = {
      {"0.000999", 1899, 1, 1}, {"0.001", 1900, 2, 2},        {"1", 1929, 3, 2},
      {"60", 1930, 4, 3},       {"3600", 1940, 5, 4},         {"86400", 1950, 6, 5},
      {"31556926", 1960, 7, 6}, {"3.1556926e13", 1970, 8, 7}, {"inf", 1990, 9, 8},
      {"", 2010, 0, 9},
  };
  for (std::size_t i = 0; i < std::size(states); ++i) {
    table += std::to_string(i + 2) + ",1," + std::to_string(i + 1) + ",0,H," + states[i].seconds +
             ",,,,,0,,,0,,,0,," + std::to_string(states[i].year) + ",,,\n";
  }
  dir_->write("bounds.csv", table);
  for (const char* property : {"half-life", "discovery"}) {
    ProgramResult made = make_chart(
        {"--data", "bounds.csv", "--colour-by", property, "--text", "none"}, *dir_, false);
    ASSERT_EQ(made.status, 0) << property;
    for (std::size_t i = 0; i < std::size(states); ++i) {
      int k = property == std::string_view("half-life") ? states[i].half_life_class
                                                        : states[i].discovery_class;
      char line[32];
      std::snprintf(line, sizeof line, "\r\n%03zu 001 0 ", i + 2);
      std::size_t at = made.output.find(line);
      if (k == 0) {
        EXPECT_EQ(at, std::string::npos) << property << " " << i;
      } else {
        ASSERT_NE(at, std::string::npos) << property << " " << i;
        EXPECT_EQ(made.output[at + 12], '0' + k) << property << " " << states[i].seconds;
      }
    }
  }
}

// The classes of a digit of each data line of the source made from table
// with these options: A, Z of the state, its class, 0 for none.
std::map<std::pair<int, int>, int> classes_of(const TempDataDir& dir,
                                              const std::vector<std::string>& options) {
  ProgramResult made = testing_support::run_program(MAKE_CHART_BINARY, options, dir.path(), {});
  EXPECT_EQ(made.status, 0) << made.output;
  std::map<std::pair<int, int>, int> classes;
  std::size_t at = made.output.find("*  A   Z S C text\r\n");
  EXPECT_NE(at, std::string::npos) << made.output;
  at = made.output.find('\n', at) + 1;
  while (at < made.output.size()) {
    int a = 0, z = 0, state = 0, k = 0;
    EXPECT_EQ(std::sscanf(made.output.c_str() + at, "%d %d %d %d", &a, &z, &state, &k), 4);
    classes[{a, z}] = k;
    at = made.output.find('\n', at) + 1;
  }
  return classes;
}

// The mass quantities' bins take their lower bound (an S(n) of exactly 0
// is bound, one of -1 keV is not), and the spin and parity of every way
// the evaluation writes them: a table of calcium isotopes whose mass
// excesses give each S(n), with the neutron and H-1 (whose own S(n) and
// spin the table leaves without).
TEST_F(MakeChartTest, MassBinsTakeTheirLowerBoundAndParityIsReadAsWritten) {
  std::string table =
      testing_support::read_file(std::string(COMPANIONS_SOURCE_DIR) + "/tools/data/nuclides.csv");
  table.resize(table.find('\n') + 1);
  auto row = [](int a, int z, const std::string& symbol, const std::string& mass_excess,
                const std::string& jpi) {
    return std::to_string(a) + "," + std::to_string(z) + "," + std::to_string(a - z) + ",0," +
           symbol + ",,,,,,0," + mass_excess + ",1,0,,,0,\"" + jpi + "\",,,,\n";
  };
  table += row(1, 0, "n", "1000", "");
  table += row(1, 1, "H", "0", "");
  const struct {
    const char* mass_excess;  // D(20, N) for N = 20, 21, ...
    int s_n_class;            // of S(n) = D(20, N - 1) + 1000 - D(20, N)
    const char* jpi;
    int spin_parity_class;
  } isotopes[] = {
      {"0", 0, "0+      T=1", 1},         // no S(n): Ca-39 is not in this table
      {"1000", 2, "(2)-", 6},             // S(n) 0: bound
      {"2001", 1, "1(-)", 6},             // -1 keV: unbound
      {"1001", 3, "(9,10)+", 3},          // 2000 keV
      {"2", 2, "(1/2,3/2)-", 8},          // 1999 keV
      {"-13998", 9, "(65/2-,61/2+)", 9},  // 15000 keV
      {"-27997", 8, "(7,8-)", 0},         // 14999 keV; the parity is 8's alone
      {"-26997", 2, "(4,5)", 0},          // 0 keV
      {"-25996", 1, "5/2#", 0},           // -1 keV
      {"-25996", 2, "(0+,1+)#", 1},       // 1000 keV: as the 0 before it
  };
  for (std::size_t i = 0; i < std::size(isotopes); ++i) {
    table += row(static_cast<int>(40 + i), 20, "Ca", isotopes[i].mass_excess, isotopes[i].jpi);
  }
  dir_->write("calcium.csv", table);
  const std::map<std::pair<int, int>, int> s_n =
      classes_of(*dir_, {"--data", "calcium.csv", "--colour-by", "s-n", "--text", "none"});
  const std::map<std::pair<int, int>, int> spin =
      classes_of(*dir_, {"--data", "calcium.csv", "--colour-by", "spin-parity", "--text", "none"});
  for (std::size_t i = 0; i < std::size(isotopes); ++i) {
    SCOPED_TRACE("Ca-" + std::to_string(40 + i) + " " + isotopes[i].jpi);
    const std::pair<int, int> key{static_cast<int>(40 + i), 20};
    EXPECT_EQ(s_n.contains(key) ? s_n.at(key) : 0, isotopes[i].s_n_class);
    EXPECT_EQ(spin.contains(key) ? spin.at(key) : 0, isotopes[i].spin_parity_class);
  }
}

// No class of spin and parity holds more than a fifth of the states the
// bundled table charts (ground states and first isomers); every class holds
// some. (Among ground states alone 0+, nearly every even-even nucleus,
// holds a quarter, and no class of J and parity can split it.)
TEST_F(MakeChartTest, NoClassOfSpinAndParityHoldsMoreThanAFifth) {
  ASSERT_EQ(make_chart({"--colour-by", "spin-parity", "--isomers", "--text", "none", "-o",
                        "personal/spins.cmp"},
                       *dir_)
                .status,
            0);
  std::map<State, Assigned> chart = compile("spins");
  std::map<std::string, std::size_t> counts;
  for (const auto& [state, assigned] : chart) ++counts[assigned.legend];
  EXPECT_EQ(counts.size(), 9u);
  for (const auto& [legend, count] : counts) {
    EXPECT_LE(count * 5, chart.size()) << legend << ": " << count << " of " << chart.size();
    EXPECT_GE(count * 20, chart.size()) << legend << ": " << count << " of " << chart.size();
  }
}

// --bins gives a quantity of the masses other classes, in MeV; --isomers
// charts no isomer there, and says so.
TEST_F(MakeChartTest, OtherBinsForAQuantityOfTheMasses) {
  ProgramResult made = make_chart({"--colour-by", "s-n", "--bins", "0,5", "--isomers", "--text",
                                   "none", "-o", "personal/bins.cmp"},
                                  *dir_);
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_TRUE(
      made.output.starts_with("okapix-make-chart: warning: S(n) is a quantity of ground "
                              "states: --isomers charts no isomer\n"))
      << made.output;
  const std::string source = dir_->read("personal/bins.cmp");
  EXPECT_NE(source.find("-colour: S(n) in MeV\r\n-text: none\r\n-ground states\r\n"),
            std::string::npos);
  EXPECT_NE(source.find("\r\n1 < 0 MeV\r\n2 0 - 5 MeV\r\n3 >= 5 MeV\r\n4 -\r\n"), std::string::npos)
      << source;
  std::map<State, Assigned> chart = compile("bins");
  EXPECT_EQ(chart[kPb208].legend, ">= 5 MeV");
  EXPECT_EQ(chart[kH4].legend, "< 0 MeV");
  EXPECT_EQ(chart[kH3].legend, ">= 5 MeV");
  EXPECT_EQ(chart[State(6, 2, 0)].legend, "0 - 5 MeV");  // He-6, 1.71 MeV
  EXPECT_EQ(chart.count(kTc99m), 0u);
}

// Without options: every ground state, coloured by its main decay mode,
// its half-life as text, on standard output.
TEST_F(MakeChartTest, TheDefaultChartOnStandardOutput) {
  ProgramResult made = make_chart({}, *dir_, false);
  ASSERT_EQ(made.status, 0);
  EXPECT_TRUE(made.output.starts_with(
      "* Chart of the nuclides, colour: main decay mode, text: half-life.\r\n"))
      << made.output.substr(0, 200);
  EXPECT_NE(made.output.find("\r\n-NUBASE2020\r\n-colour: main decay mode\r\n-text: half-life\r\n"
                             "-ground states\r\n-\r\n-\r\nDecay modes\r\n1 BLACK\r\n2 BLUE\r\n"),
            std::string::npos);
  EXPECT_NE(made.output.find("\r\n238 092 0 4 4.463 Gy\r\n"), std::string::npos);
  dir_->write("personal/default.cmp", made.output);
  std::map<State, Assigned> chart = compile("default");
  EXPECT_EQ(chart.size(), 3558u);
  EXPECT_EQ(chart.count(kTc99m), 0u);
}

TEST_F(MakeChartTest, YourOwnTableWithBinsAndWithCategories) {
  dir_->write("lab.csv",
              "Z,N,State,activity,lab\r\n"
              "92,146,0,0.5,Uppsala\r\n"
              "50,70,0,10,Uppsala\r\n"
              "26,30,0,\"1,5e3\",\"Orsay, F\"\r\n"  // quoted: a comma in the number is no number
              "43,56,1, 99.9 ,Orsay\r\n"
              "27,33,0,100,Jyvaskyla\r\n"
              "6,6,1,3,Orsay\r\n"        // C-12 has no isomer
              "50,70,0,7,Orsay\r\n"      // Sn-120 again
              "4,4,0,,Orsay\r\n"         // no value
              "73,107,2,50,Orsay\r\n");  // a second isomer
  ProgramResult bad = make_chart(
      {"--csv", "lab.csv", "--value", "activity", "--bins", "1,10,100", "-o", "personal/lab.cmp"},
      *dir_);
  EXPECT_EQ(bad.status, 1);
  EXPECT_TRUE(bad.output.starts_with(
      "okapix-make-chart: lab.csv, line 4, column activity: '1,5e3' is no number\n"))
      << bad.output;
  EXPECT_FALSE(dir_->exists("personal/lab.cmp"));

  std::string table = dir_->read("lab.csv");
  table.replace(table.find("\"1,5e3\""), 7, "1.5e3");
  dir_->write("lab.csv", table);
  ProgramResult bins = make_chart({"--csv", "lab.csv", "--value", "activity", "--bins", "1,10,100",
                                   "--isomers", "--text-column", "lab", "-o", "personal/lab.cmp"},
                                  *dir_);
  ASSERT_EQ(bins.status, 0) << bins.output;
  EXPECT_EQ(
      bins.output,
      "okapix-make-chart: warning: lab.csv, line 7: Z 6, N 6, state 1 is not in the "
      "nuclide table; left out\n"
      "okapix-make-chart: warning: lab.csv, line 8: Sn-120 again (line 3 is taken); left out\n"
      "okapix-make-chart: warning: lab.csv, line 9: Be-8 has no value in column activity; "
      "left out\n"
      "okapix-make-chart: warning: lab.csv, line 10: Ta-180 state 2: a chart shows ground "
      "states and first isomers only; left out\n"
      "personal/lab.cmp written: 5 nuclides\n");
  std::map<State, Assigned> chart = compile("lab");
  EXPECT_EQ(chart.size(), 5u);
  EXPECT_EQ(chart[kU238].legend, "< 1");
  EXPECT_EQ(chart[kU238].text, "Uppsala");
  EXPECT_EQ(chart[kSn120].legend, "10 - 100");  // a lower bound is in its class
  EXPECT_EQ(chart[kFe56].legend, ">= 100");
  EXPECT_EQ(chart[kFe56].text, "Orsay, F");
  EXPECT_EQ(chart[kTc99m].legend, "10 - 100");
  EXPECT_EQ(chart[kCo60].legend, ">= 100");

  ProgramResult categories = make_chart(
      {"--csv", "lab.csv", "--value", "lab", "--categories", "-o", "personal/labs.cmp"}, *dir_);
  ASSERT_EQ(categories.status, 0) << categories.output;
  EXPECT_NE(categories.output.find("warning: lab.csv: 1 isomers (state 1) left out; give "
                                   "--isomers to chart them\n"),
            std::string::npos)
      << categories.output;
  chart = compile("labs");
  EXPECT_EQ(chart.size(), 5u);
  EXPECT_EQ(chart[kU238].legend, "Uppsala");
  EXPECT_EQ(chart[kU238].text, "Uppsala");  // the value, without --text-column
  EXPECT_EQ(chart[kSn120].legend, "Uppsala");
  EXPECT_EQ(chart[kFe56].legend, "Orsay, F");
  EXPECT_EQ(chart[kCo60].legend, "Jyvaskyla");
  EXPECT_EQ(chart[kBe8].legend, "Orsay");

  // A and Z name the nuclides as well; a table property as the text.
  dir_->write("az.csv", "a,z,group\n238,92,heavy\n9,4,light\n");
  ProgramResult az = make_chart({"--csv", "az.csv", "--value", "group", "--categories", "--text",
                                 "jpi", "--title", "Groups", "-o", "personal/az.cmp"},
                                *dir_);
  ASSERT_EQ(az.status, 0) << az.output;
  chart = compile("az");
  EXPECT_EQ(chart.size(), 2u);
  EXPECT_EQ(chart[kBe9].legend, "light");
  EXPECT_EQ(chart[kBe9].text, "3/2-*");
  const std::string source = dir_->read("personal/az.cmp");
  EXPECT_NE(source.find("\r\nGroups\r\n1 BLUE\r\n2 YELLOW\r\n"), std::string::npos) << source;
}

TEST_F(MakeChartTest, EveryRefusalSaysWhyAndWritesNothing) {
  dir_->write("r.csv", "A,Z,v\n238,92,1\n120,50\n");
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  } cases[] = {
      {{"--colour-by", "colour"}, 2, "unknown property 'colour' for --colour-by (decay, "},
      {{"--text", "spin"}, 2, "unknown property 'spin' for --text (half-life, jpi, "},
      {{"--bogus"}, 2, "unknown option --bogus"},
      {{"stray"}, 2, "unexpected argument 'stray'"},
      {{"--title"}, 2, "--title needs a value"},
      {{"--title", "A title far too long"}, 2, "--title: 'A title far too long' is longer than 14"},
      {{"--title", "*x"}, 2, "--title: a title cannot begin with '*'"},
      {{"--isomers", "--isomers"}, 2, "--isomers is given twice"},
      {{"--csv", "r.csv", "--bins", "1"}, 2, "--csv needs --value COLUMN"},
      {{"--csv", "r.csv", "--value", "v"},
       2,
       "--csv needs one of --bins B1,B2,... and --categories"},
      {{"--csv", "r.csv", "--value", "v", "--bins", "1", "--categories"}, 2, "--csv needs one of"},
      {{"--csv", "r.csv", "--value", "v", "--bins", "10,1"},
       2,
       "--bins 10,1: the bins must increase (1 after 10)"},
      {{"--csv", "r.csv", "--value", "v", "--bins", "1,x"}, 2, "--bins 1,x: 'x' is no number"},
      {{"--csv", "r.csv", "--value", "v", "--bins", "1,2,3,4,5,6,7,8,9"},
       2,
       "--bins 1,2,3,4,5,6,7,8,9: 9 bins give 10 classes, a chart has 9 at most"},
      {{"--csv", "r.csv", "--colour-by", "decay"}, 2, "--colour-by and --csv"},
      {{"--value", "v"}, 2, "--value goes with --csv FILE"},
      {{"--colour-by", "half-life", "--bins", "1"},
       2,
       "--bins goes with --csv FILE or with --colour-by of a quantity of the masses "
       "(binding-energy, s-n, s-p, s-2n, s-2p, q-alpha, q-beta-minus, q-ec), not with "
       "--colour-by half-life"},
      {{"--bins", "1"}, 2, "--bins goes with --csv FILE or with --colour-by of a quantity"},
      {{"--colour-by", "q-ec", "--bins", "1,0.5"},
       2,
       "--bins 1,0.5: the bins must increase (0.5 after 1)"},
      {{"--text", "q-beta-plus"}, 2, "unknown property 'q-beta-plus' for --text (half-life, "},
      {{"--title", "\xCE\xB2 decay"},
       2,
       "--title: the chart's code page 437 has no \xCE\xB2 (U+03B2)"},
      {{"--title", "a\x1B[2Jb"}, 2, "--title: 'a^[[2Jb' holds a control character"},
      {{"--csv", "none.csv", "--value", "v", "--categories"},
       1,
       "cannot read none.csv (No such file or directory)"},
      {{"--data", "none.csv"}, 1, "cannot read the nuclide table none.csv (No such file"},
  };
  dir_->write("personal/out.cmp", "older");
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"-o", "personal/out.cmp"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ProgramResult result = make_chart(arguments, *dir_);
    EXPECT_EQ(result.status, c.status) << c.message;
    EXPECT_TRUE(result.output.starts_with(std::string("okapix-make-chart: ") + c.message))
        << result.output;
    EXPECT_EQ(result.output.find("usage: okapix-make-chart") != std::string::npos, c.status == 2)
        << result.output;
    EXPECT_EQ(dir_->read("personal/out.cmp"), "older") << c.message;
  }
  for (const std::string& name : dir_->list())
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// The texts of a chart file end where its 16-bit positions do: the maker
// writes a source whose last text begins at the last position, and refuses
// one whose texts are a byte longer, which OKAPIX refuses too.
TEST_F(MakeChartTest, TextsUpToTheLimitOfTheChartFile) {
  const std::size_t states = formats::decode_col2(dir_->read("Refdata/Col2.if1")).size();
  const std::size_t first_text = formats::chart_slot_offset(states);
  // Every ground state: texts of 12 characters (14 bytes stored) and 11 (13
  // bytes) so that the last one begins at position 65535.
  const std::string nubase =
      testing_support::read_file(std::string(COMPANIONS_SOURCE_DIR) + "/tools/data/nuclides.csv");
  std::vector<std::pair<int, int>> ground;  // A, Z
  std::size_t line_start = nubase.find('\n') + 1;
  while (line_start < nubase.size()) {
    int a = 0, z = 0, n = 0, state = 0;
    std::sscanf(nubase.c_str() + line_start, "%d,%d,%d,%d", &a, &z, &n, &state);
    if (state == 0) ground.emplace_back(a, z);
    line_start = nubase.find('\n', line_start) + 1;
  }
  const std::size_t before_last = formats::kChartAddressLimit - 1 - first_text;
  const std::size_t lines = ground.size() - 1;  // before the last
  const std::size_t long_ones = before_last - 13 * lines;
  ASSERT_LT(long_ones, lines);
  auto table = [&](std::size_t extra_long) {
    std::string csv = "A,Z,v,t\n";
    for (std::size_t i = 0; i < ground.size(); ++i) {
      std::size_t length = i < long_ones + extra_long ? 12 : i + 1 < ground.size() ? 11 : 14;
      csv += std::to_string(ground[i].first) + "," + std::to_string(ground[i].second) + ",x," +
             std::string(length, 'x') + "\n";
    }
    return csv;
  };
  const std::vector<std::string> arguments = {"--csv", "limit.csv",    "--value",
                                              "v",     "--categories", "--text-column",
                                              "t",     "-o",           "personal/limit.cmp"};
  dir_->write("limit.csv", table(0));
  ProgramResult fits = make_chart(arguments, *dir_);
  ASSERT_EQ(fits.status, 0) << fits.output;
  std::map<State, Assigned> chart = compile("limit");
  EXPECT_EQ(chart.size(), ground.size());
  const std::string at_limit = dir_->read("personal/limit.cmp");

  dir_->write("limit.csv", table(1));
  ProgramResult refused = make_chart(arguments, *dir_);
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(refused.output.starts_with("okapix-make-chart: the texts of 3558 nuclides take "))
      << refused.output;
  // Counted for the reference tables there, named by a path of the system
  // (Refdata\Col2.if1 on Windows); the advice one that can be followed
  // (--text and --text-column do not go together).
  std::string said = refused.output;
  std::replace(said.begin(), said.end(), '\\', '/');
  EXPECT_NE(said.find(" a chart file of 5576 states (those of Refdata/Col2.if1) has "
                      "for them, and OKAPIX would refuse the source; use --text none "
                      "in place of --text-column t. Nothing written."),
            std::string::npos)
      << refused.output;
  EXPECT_EQ(dir_->read("personal/limit.cmp"), at_limit);

  // The source it would have written: one text a byte longer.
  std::string longer = at_limit;
  std::size_t eleven = longer.find(std::string(" ") + std::string(11, 'x') + "\r\n");
  ASSERT_NE(eleven, std::string::npos);
  longer.insert(eleven + 1, 1, 'x');
  dir_->write("personal/longer.cmp", longer);
  ProgramResult okapix = testing_support::run_program(OKAPIX_BINARY, {"longer"}, dir_->path());
  EXPECT_EQ(okapix.status, 1) << okapix.output;
  EXPECT_FALSE(dir_->exists("personal/longer.bin"));
}

// The README's three commands, in a copy of the example data directory.
TEST(MakeChartQuickStart, ThreeCommandsToAPage) {
  TempDataDir dir;
  std::filesystem::copy(std::filesystem::path(COMPANIONS_SOURCE_DIR) / "examples/data", dir.path(),
                        std::filesystem::copy_options::recursive);
  ProgramResult made = make_chart({"--colour-by", "half-life", "--text", "half-life", "--isomers",
                                   "-o", "personal/halflife.cmp"},
                                  dir);
  ASSERT_EQ(made.status, 0) << made.output;
  ProgramResult compiled = testing_support::run_program(OKAPIX_BINARY, {"halflife"}, dir.path());
  ASSERT_EQ(compiled.status, 0) << compiled.output;
  EXPECT_NE(compiled.output.find("Nombre de noyaux traites: 4842"), std::string::npos)
      << compiled.output;
#ifdef CHARTVIEW_BINARY
  ProgramResult page =
      testing_support::run_program(CHARTVIEW_BINARY, {"--html", "halflife"}, dir.path(), {}, true);
  ASSERT_EQ(page.status, 0) << page.output;
  EXPECT_NE(dir.read("personal/halflife.html").find("1 min - 1 h"), std::string::npos);
#endif
}

// A source that does not reach standard output whole (closed, a full disk,
// a reader that went away) makes a failed run.
TEST_F(MakeChartTest, AStandardOutputThatCannotBeWrittenFailsTheRun) {
  for (const auto& c : testing_support::unwritable_outputs()) {
    SCOPED_TRACE(c.name);
    int output_fd = c.open();
    int pid = testing_support::start_program(MAKE_CHART_BINARY, {}, dir_->path(), output_fd);
    if (output_fd >= 0) close(output_fd);
    EXPECT_EQ(testing_support::wait_program(pid), 1);
  }
}

TEST_F(MakeChartTest, HelpAndVersion) {
  ProgramResult help = make_chart({"--help"}, *dir_, false);
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.output.starts_with("okapix-make-chart: writes a chart source")) << help.output;
  for (const char* word : {"--colour-by", "spin-parity", "--bins", "--categories", "--data"}) {
    EXPECT_NE(help.output.find(word), std::string::npos) << word;
  }
  ProgramResult version = make_chart({"--csv", "x", "--version"}, *dir_, false);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "okapix-make-chart 1.0.0\n");
}

}  // namespace
}  // namespace tools_testing
