// The nuclide table on the page: the built chartview finds the bundled
// table as the tools do, takes another with --data, none with --no-data,
// and refuses a table it cannot find or read, writing no page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/nuclide_table.h"
#include "test_support.h"
#include "viewer_fixtures.h"
#include "viewer_run.h"

namespace {

using testing_support::TempDataDir;
using viewer_testing::chartview;
using viewer_testing::ViewerRun;

// H-1 and He-4, both assigned.
void write_chart(const TempDataDir& dir) {
  const std::vector<viewer_testing::State> states = {{1, 0, 0}, {2, 2, 0}};
  viewer_testing::ChartBytes chart(states.size());
  for (int k = 1; k <= 9; ++k) chart.legend(k, "entry", 12);
  for (std::size_t i = 0; i < states.size(); ++i) chart.assign(i, 1, "stable");
  dir.write("Refdata/Col2.if1", viewer_testing::col2_bytes(states));
  dir.write("personal/x.bin", chart.bytes());
}

// The properties in the page's data, from "props": to the next key.
std::string properties_of(const std::string& page) {
  const std::size_t start = page.find("\"props\":");
  const std::size_t end = page.find(",\"propsSource\":", start);
  if (start == std::string::npos || end == std::string::npos) return "(none)";
  return page.substr(start + 8, end - start - 8);
}

// A table of two states: H-1 as no evaluation has it, and Li-11, which the
// chart does not draw, with one delayed emission.
std::string own_table() {
  formats::NuclideProperties h1;
  h1.a = 1;
  h1.z = 1;
  h1.n = 0;
  h1.symbol = "H";
  h1.half_life_s = "12";
  h1.decay = "B+";
  h1.half_life = "12";
  h1.half_life_unit = "s";
  h1.half_life_unc = "3";
  h1.half_life_estimated = true;
  h1.mass_excess_kev = "7288.97";
  h1.mass_excess_unc_kev = "0.01";
  h1.jpi = "1/2+*";
  h1.discovery = 1999;
  h1.decay_modes = "B+=100";
  // A, Z, N, state, symbol, seconds, main mode, half-life, unit, ..., modes.
  return formats::encode_nuclide_table({h1}) +
         "11,3,8,0,Li,0.00875,B-,8.75,ms,,0,,,0,,,0,,,,,B-=100;B-n=86.3 9\n";
}

TEST(PageData, TheBundledTableGivesThePropertiesAndIsCited) {
  TempDataDir dir;
  write_chart(dir);
  ViewerRun result = chartview(dir, {"--html", "x"});
  ASSERT_EQ(result.status, 0) << result.error;
  const std::string page = dir.read("personal/x.html");
  // Every state of the table, drawn or not (the chart draws two of them),
  // in the table's order: the neutron, H-1, ... Tc-99m's decay among them.
  const std::string properties = properties_of(page);
  const std::string states = properties.substr(0, properties.find(",\"n\":"));
  const std::string table = testing_support::read_file(
      std::filesystem::path(COMPANIONS_SOURCE_DIR) / "tools/data/nuclides.csv");
  EXPECT_EQ(std::count(states.begin(), states.end(), ','),
            std::count(table.begin(), table.end(), '\n') - 2)  // a header, then a line a state
      << states.substr(0, 80);
  EXPECT_TRUE(states.starts_with("{\"z\":[0,1,1,1,2,")) << states.substr(0, 80);
  EXPECT_NE(properties.find("\"IT~100;B-=0.0037 6\""), std::string::npos);
  EXPECT_NE(properties.find("\"7288.971064 ± 0.000013 keV\""), std::string::npos);
  EXPECT_NE(page.find("Properties of the nuclides: NUBASE2020, F.G. Kondev, M. Wang, W.J. Huang, "
                      "S. Naimi and G. Audi, Chinese Physics C 45 (2021) 030001.</footer>"),
            std::string::npos);
}

TEST(PageData, AnotherTableWithDataNoneWithNoData) {
  TempDataDir dir;
  write_chart(dir);
  dir.write("own.csv", own_table());
  ViewerRun own = chartview(dir, {"--html", "x", "--data", "own.csv"});
  ASSERT_EQ(own.status, 0) << own.error;
  std::string page = dir.read("personal/x.html");
  // The branches of Li-11: its beta decay a total (1), what it leaves to
  // beta- alone (4), the delayed neutron (2); the main end the last.
  EXPECT_EQ(properties_of(page),
            "{\"z\":[1,3],\"n\":[0,8],\"s\":[0,0],\"halfLife\":[\"12 ± 3 s\",\"8.75 ms\"],"
            "\"halfLifeEstimated\":[1,0],\"spin\":[\"1/2+\",null],\"spinEstimated\":[0,0],"
            "\"massExcess\":[\"7288.97 ± 0.01 keV\",null],\"massExcessEstimated\":[0,0],"
            "\"excitation\":[null,null],\"excitationEstimated\":[0,0],\"abundance\":[null,null],"
            "\"year\":[1999,null],\"modes\":[[[\"B+\",\"100 %\"]],[[\"B-\",\"100 %\",1],"
            "[\"B-\",\"13.7(9) %\",4],[\"B-n\",\"86.3(9) %\",2]]],\"main\":[0,0],"
            "\"mainBranch\":[0,2],\"decay\":[\"B+=100\",\"B-=100;B-n=86.3 9\"],"
            "\"stable\":[0,0]}");
  EXPECT_NE(page.find("Properties of the nuclides: own.csv.</footer>"), std::string::npos);

  ViewerRun none = chartview(dir, {"--html", "x", "--no-data"});
  ASSERT_EQ(none.status, 0) << none.error;
  page = dir.read("personal/x.html");
  EXPECT_EQ(properties_of(page), "null");
  EXPECT_EQ(page.find("Properties of the nuclides"), std::string::npos);
}

TEST(PageData, ATableThatCannotBeReadOrFoundWritesNoPage) {
  TempDataDir dir;
  write_chart(dir);
  dir.write("bad.csv", "A,Z\n1,1\n");
  dir.write("personal/x.html", "older page");
  const std::vector<std::string> before = dir.list();
  struct Case {
    std::vector<std::string> arguments;
    std::string starts;
  };
  for (const Case& c :
       {Case{{"--html", "x", "--data", "missing.csv"},
             "ERROR: cannot read the nuclide table missing.csv (No such file or directory)"},
        Case{{"--html", "x", "--data=bad.csv"}, "ERROR: bad.csv, line 1"}}) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    ViewerRun result = chartview(dir, c.arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.error.starts_with(c.starts)) << result.error;
    EXPECT_EQ(result.error.find('\n'), result.error.size() - 1) << "one line: " << result.error;
  }
  EXPECT_EQ(dir.list(), before);
  EXPECT_EQ(dir.read("personal/x.html"), "older page");

  // A chartview with no table where it looks: it says where it looked.
  if (std::getenv("CHARTVIEW_BINARY") != nullptr) GTEST_SKIP() << "another build's chartview";
  TempDataDir elsewhere;
  std::filesystem::create_directories(elsewhere.path() / "bin");
  const std::filesystem::path copy = elsewhere.path() / "bin/chartview";
  std::filesystem::copy_file(CHARTVIEW_BINARY, copy);
  testing_support::ProgramResult lost =
      testing_support::run_program(copy, {"--html", "x"}, dir.path(), {}, true);
  EXPECT_EQ(lost.status, 1);
  EXPECT_EQ(lost.output, "ERROR: cannot find the nuclide table (looked for " +
                             (elsewhere.path() / "share/tabulon-companions/nuclides.csv").string() +
                             " and " + (elsewhere.path() / "bin/nuclides.csv").string() +
                             "); give one with --data FILE, or --no-data for a page without it\n");
  EXPECT_EQ(testing_support::run_program(copy, {"--html", "x", "--no-data"}, dir.path()).status, 0);
}

TEST(PageData, TheOptionsAreForThePage) {
  TempDataDir dir;
  write_chart(dir);
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"x", "--no-data"}, {"--svg", "x", "--data", "t.csv"}, {"--cursors", "--no-data"}}) {
    ViewerRun result = chartview(dir, arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.error.starts_with(
        "chartview: --data and --no-data are for the page (--html)\nUse of this program:\n"))
        << result.error;
  }
  ViewerRun both = chartview(dir, {"--html", "x", "--data", "t.csv", "--no-data"});
  EXPECT_EQ(both.status, 2);
  EXPECT_TRUE(both.error.starts_with("chartview: --data and --no-data do not go together\n"));
  ViewerRun empty = chartview(dir, {"--html", "x", "--data="});
  EXPECT_EQ(empty.status, 2);
  EXPECT_TRUE(empty.error.starts_with("chartview: --data takes the name of a file\n"));
}

}  // namespace
