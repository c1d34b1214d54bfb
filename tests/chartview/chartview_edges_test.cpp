// The built chartview at the edges of a run: standard output that cannot be
// written, a file-size limit, temporaries that dead runs left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "viewer_fixtures.h"

namespace {

using testing_support::ProgramResult;
using testing_support::TempDataDir;

const std::string kExamples = std::string(COMPANIONS_SOURCE_DIR) + "/examples/data/";
const std::string kOldPicture = "an older picture";

void write_cursor_file(const TempDataDir& dir) {
  dir.write("IFILES/cursor.if0", testing_support::read_file(kExamples + "IFILES/cursor.if0"));
}

std::string reference_picture() {
  TempDataDir dir;
  write_cursor_file(dir);
  EXPECT_EQ(testing_support::run_program(CHARTVIEW_BINARY, {"--cursors"}, dir.path()).status, 0);
  return dir.read("IFILES/cursor.png");
}

TEST(ChartviewEdges, AnOutputThatCannotBeWrittenFailsTheRun) {
  const std::string picture = reference_picture();
  for (const auto& c : testing_support::unwritable_outputs()) {
    SCOPED_TRACE(c.name);
    TempDataDir dir;
    write_cursor_file(dir);
    int output_fd = c.open();
    int pid =
        testing_support::start_program(CHARTVIEW_BINARY, {"--cursors"}, dir.path(), output_fd);
    if (output_fd >= 0) close(output_fd);
    EXPECT_EQ(testing_support::wait_program(pid), 1);
    EXPECT_EQ(dir.read("IFILES/cursor.png"), picture);
    EXPECT_EQ(dir.list(),
              (std::vector<std::string>{"IFILES", "IFILES/cursor.if0", "IFILES/cursor.png"}));
  }
}

TEST(ChartviewEdges, APictureForAStandardOutputThatCannotBeWrittenFailsTheRun) {
  for (const auto& c : testing_support::unwritable_outputs()) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--cursors", "-o", "-"},
          std::vector<std::string>{"--svg", "x", "-o", "-"}}) {
      SCOPED_TRACE(std::string(c.name) + " " + arguments[0]);
      TempDataDir dir;
      write_cursor_file(dir);
      dir.write("Refdata/Col2.if1", viewer_testing::col2_bytes({{1, 0, 0}}));
      viewer_testing::ChartBytes chart(1);
      chart.assign(0, 1, "stable");
      dir.write("personal/x.bin", chart.bytes());
      const std::vector<std::string> before = dir.list();
      int output_fd = c.open();
      int pid = testing_support::start_program(CHARTVIEW_BINARY, arguments, dir.path(), output_fd);
      if (output_fd >= 0) close(output_fd);
      EXPECT_EQ(testing_support::wait_program(pid), 1);
      EXPECT_EQ(dir.list(), before);
    }
  }
}

TEST(ChartviewEdges, AFileSizeLimitIsAFailedWrite) {
  TempDataDir dir;
  write_cursor_file(dir);
  dir.write("IFILES/cursor.png", kOldPicture);
  ProgramResult result = testing_support::run_program(
      "/bin/sh", {"-c", "ulimit -f 1; exec \"$0\" \"$@\" 2>&1", CHARTVIEW_BINARY, "--cursors"},
      dir.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("(File too large)"), std::string::npos) << result.output;
  EXPECT_EQ(dir.read("IFILES/cursor.png"), kOldPicture);
  EXPECT_EQ(dir.list(),
            (std::vector<std::string>{"IFILES", "IFILES/cursor.if0", "IFILES/cursor.png"}));
}

TEST(ChartviewEdges, TemporariesOfDeadRunsAreCleared) {
  TempDataDir dir;
  write_cursor_file(dir);
  for (const char* name : {"IFILES/.cursor.png.tmp-1-1", "IFILES/.CURSOR.PNG.tmp-1-2-345"}) {
    dir.write(name, "left by a run killed with -9");
  }
  EXPECT_EQ(testing_support::run_program(CHARTVIEW_BINARY, {"--cursors"}, dir.path()).status, 0);
  EXPECT_EQ(dir.list(),
            (std::vector<std::string>{"IFILES", "IFILES/cursor.if0", "IFILES/cursor.png"}));
}

}  // namespace
