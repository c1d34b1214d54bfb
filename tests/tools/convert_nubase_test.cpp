// convert_nubase, the built tool: it remakes the committed nuclide table
// from the published one byte for byte, and applies its rules to a few
// lines of the published table, taken as they stand.
#include <gtest/gtest.h>

#include "test_support.h"

namespace {

using testing_support::ProgramResult;
using testing_support::TempDataDir;

// Built from the source root given at compile time, because the tool runs with a temporary
// directory as its working directory and a path relative to the tree would not lead here from
// there.
const std::filesystem::path kData = std::filesystem::path(COMPANIONS_SOURCE_DIR) / "tools/data";

// Runs the tool inside dir, so relative names in arguments are files of that directory. Leave
// merge_stderr false when the output is compared as the table itself: a message on standard error
// would otherwise be mixed into its bytes.
ProgramResult convert(const std::vector<std::string>& arguments, const std::filesystem::path& dir,
                      bool merge_stderr = false) {
  return testing_support::run_program(CONVERT_NUBASE_BINARY, arguments, dir, {}, merge_stderr);
}

TEST(ConvertNubaseTest, RemakesTheCommittedTable) {
  TempDataDir dir;
  // Without -o the table comes on standard output, so the captured output is the whole CSV.
  ProgramResult result = convert({(kData / "nubase_4.mas20.txt").string()}, dir.path());
  ASSERT_EQ(result.status, 0);
  // Compared inside EXPECT_TRUE so that a mismatch prints the short message below, where EXPECT_EQ
  // would print both tables.
  EXPECT_TRUE(result.output == testing_support::read_file(kData / "nuclides.csv"))
      << "tools/data/nuclides.csv is not what convert_nubase makes of nubase_4.mas20.txt";
}

// Lines of the published table: an analogue state (i = 8), a refuted one,
// a level without half-life (i = 3) and one with (i = 4), isomers listed
// against the order of their index.
const char kPublished[] =
    "# a header line\n"
    "003 0030   3Li     28670#      2000#                                  p-unst            3/2-# "
    "        98               p ?\n"
    "006 0030   6Li     14086.8804     0.0014                              stbl              1+*   "
    "        02          1921 IS=4.85 171\n"
    "006 0038   6Li  i  17649.76       0.10     3562.88       0.10          56     as 14     0+    "
    "  T=1   02          1981 IT=100\n"
    "013 0040   13Be    33659         10                                     1.0   zs 0.7    "
    "(1/2-)                    1983 n ?\n"
    "013 0043   13Be p  35160         50        1500         50       RQ                     "
    "(5/2+)                    1992\n"
    "044 0230   44V    -23808          7                                   111     ms 7      (2)+  "
    "        11          1971 B+=100;B+A=?;B+p ?\n"
    "044 0232   44V  n -23660#       100#        150#       100#                             0-#\n"
    "044 0231   44V  m -23537          5         271          9       MD   150     ms 3      (6)+  "
    "        11          1997 B+=100\n"
    "044 0238   44V  i -21119         12        2689         14       p                      0+#   "
    "  T=2               1992 p=100\n"
    "180 0734   180Taq -44761.4        2.6      4172.2        1.6           17     us 5      (24+) "
    "        15          2000 IT=100\n"
    "180 0730   180Ta  -48933.6        2.1                                   8.154  h 0.006  1+    "
    "        15          1938 EC=85 3;B-=15 3\n"
    "181 0820   181Pb   -3110         90                                    39.0   ms 0.8    "
    "(9/2-)        06          1989 A~100;B+ ?\n"
    "181 0821   181Pbm                          non-exist             RN                     "
    "13/2+#\n"
    "not a line of the table\n";

TEST(ConvertNubaseTest, TakesTheStatesByItsRules) {
  TempDataDir dir;
  dir.write("nubase.txt", kPublished);
  // With -o the table goes to the file, which leaves only the report in the output; standard error
  // is merged in to catch the warning too.
  ProgramResult result = convert({"nubase.txt", "-o", "table.csv"}, dir.path(), true);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output,
            "states 9: ground states 6, isomers 3, highest state 2\n"
            "left out: isobaric analogue states 2, refuted 1, levels without a half-life 1\n"
            "warning: line 15: no A, Z and index in columns 1-8\n");
  // Rows go by A, Z and state, whatever the input order: 44V n comes before m there but is state 2
  // here. States are numbered among those kept, so 180Taq with index 4 becomes state 1. A "#"
  // moves into the estimated column (28670# gives 28670 and 1), and half-lives are also given in
  // seconds: 8.154 h * 3600 = 29354.4. p-unst keeps its text but has no seconds.
  EXPECT_EQ(dir.read("table.csv"),
            "A,Z,N,state,symbol,half_life_s,decay,half_life,half_life_unit,half_life_unc,"
            "half_life_estimated,mass_excess_keV,mass_excess_unc_keV,mass_excess_estimated,"
            "excitation_keV,excitation_unc_keV,excitation_estimated,jpi,discovery,abundance,"
            "abundance_unc,decay_modes\n"
            "3,3,0,0,Li,,p,p-unst,,,0,28670,2000,1,,,0,3/2-#,,,,p ?\n"
            "6,3,3,0,Li,inf,stable,stbl,,,0,14086.8804,0.0014,0,,,0,1+*,1921,4.85,171,\n"
            "13,4,9,0,Be,1e-21,n,1.0,zs,0.7,0,33659,10,0,,,0,(1/2-),1983,,,n ?\n"
            "44,23,21,0,V,0.111,B+,111,ms,7,0,-23808,7,0,,,0,(2)+,1971,,,B+=100;B+A=?;B+p ?\n"
            "44,23,21,1,V,0.15,B+,150,ms,3,0,-23537,5,0,271,9,0,(6)+,1997,,,B+=100\n"
            "44,23,21,2,V,,,,,,0,-23660,100,1,150,100,1,0-#,,,,\n"
            "180,73,107,0,Ta,29354.4,EC,8.154,h,0.006,0,-48933.6,2.1,0,,,0,1+,1938,,,"
            "EC=85 3;B-=15 3\n"
            "180,73,107,1,Ta,1.7e-05,IT,17,us,5,0,-44761.4,2.6,0,4172.2,1.6,0,(24+),2000,,,IT=100\n"
            "181,82,99,0,Pb,0.039,A,39.0,ms,0.8,0,-3110,90,0,,,0,(9/2-),1989,,,A~100;B+ ?\n");
  // The exact list also fails on a leftover temporary file.
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"nubase.txt", "table.csv"}));
}

TEST(ConvertNubaseTest, FailuresWriteNothing) {
  TempDataDir dir;
  // An older table stands at the output path, so a run that emptied or replaced it before failing
  // would show.
  dir.write("table.csv", "older");
  ProgramResult missing = convert({"missing.txt", "-o", "table.csv"}, dir.path(), true);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.output,
            "convert_nubase: cannot read missing.txt (No such file or directory)\n");
  // Two bare names are a usage error, told from the unreadable input by status 2 instead of 1. A
  // run that took b for its output would show in the list below.
  ProgramResult usage = convert({"a", "b"}, dir.path(), true);
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(dir.read("table.csv"), "older");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"table.csv"}));
}

}  // namespace
