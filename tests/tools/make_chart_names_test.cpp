// The tools with files named in any script: the names are UTF-8 on the
// command line (the Windows programs take theirs as wide characters), and
// every file they read or write is the file of that name.
#include <gtest/gtest.h>

#include "test_support.h"

namespace {

using testing_support::ProgramResult;
using testing_support::run_program;
using testing_support::TempDataDir;

TEST(MakeChartNames, FilesNamedInAnyScriptAreReadAndWritten) {
  TempDataDir dir;
  dir.make_dir("personal");
  dir.make_dir("\xE5\x8F\x82\xE7\x85\xA7");  // 参照
  // The nuclide table under a name of two-, three- and four-byte characters.
  const std::string table = "d\xC3\xA4ten-\xE8\xA1\xA8-\xF0\x9F\x8C\x8D.csv";  // däten-表-🌍.csv
  dir.write(table, testing_support::read_file(std::string(COMPANIONS_SOURCE_DIR) +
                                              "/tools/data/nuclides.csv"));
  ProgramResult made = run_program(
      MAKE_REFDATA_BINARY, {"--data", table, "\xE5\x8F\x82\xE7\x85\xA7"}, dir.path(), {}, true);
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_TRUE(dir.exists("\xE5\x8F\x82\xE7\x85\xA7/Col2.if1"));
  EXPECT_TRUE(dir.exists("\xE5\x8F\x82\xE7\x85\xA7/Check.if1"));

  const std::string source = "personal/\xE6\x97\xA5\xE6\x9C\xAC.cmp";  // 日本.cmp
  made = run_program(MAKE_CHART_BINARY, {"--data", table, "-o", source}, dir.path(), {}, true);
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_NE(made.output.find(source + " written: "), std::string::npos) << made.output;
  // The header line names the table by its name as given, in the chart's
  // code page 437: the letters it lacks are question marks, and said.
  EXPECT_NE(dir.read(source).find("-data: d\x84ten-?-?.csv\r\n"), std::string::npos);
  EXPECT_NE(made.output.find("U+8868"), std::string::npos) << made.output;
}

}  // namespace
