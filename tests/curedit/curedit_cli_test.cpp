// The built curedit binary in a temporary data directory, with no display
// to open: the dialog's ends and the graphics error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "test_support.h"

namespace {

const std::string kDialog =
    "THE FILE 'CURSOR.IF0' ALREADY EXIST !!\n\n\n\n0:EXIT\n\n1:ERASE LAST FILE AND CONTINUE\n\n"
    "2:KEEP LAST FILE AND ADD CURSORS\n\nYOUR CHOICE: ";
const std::string kGraphicsError = "ERROR: GRAPHICAL INITIALISATION FAILED\n";
const std::string kOldFile = std::string(135, '\x33') + "tail";

// Takes a variable out of the environment for the life of the object.
class UnsetVariable {
 public:
  explicit UnsetVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) saved_ = value;
    unsetenv(name);
  }
  ~UnsetVariable() {
    if (saved_) setenv(name_, saved_->c_str(), 1);
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

class CureditCliTest : public testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "x11", 1); }
  void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

  testing_support::ProgramResult run(std::string_view input,
                                     const std::vector<std::string>& arguments = {}) {
    return testing_support::run_program(CUREDIT_BINARY, arguments, dir_.path(), input);
  }

  // No X display, no Wayland: the window cannot open.
  UnsetVariable display_{"DISPLAY"};
  UnsetVariable wayland_{"WAYLAND_DISPLAY"};
  testing_support::TempDataDir dir_;
};

TEST_F(CureditCliTest, AnswersThatEndTheProgramLeaveTheFileAsItWas) {
  for (const char* input : {"0\n", "x\n", "", "0:EXIT\n"}) {
    SCOPED_TRACE(testing::Message() << "answer \"" << input << "\"");
    dir_.write("IFILES/cursor.if0", kOldFile);
    testing_support::ProgramResult result = run(input);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, kDialog);
    EXPECT_EQ(dir_.read("IFILES/cursor.if0"), kOldFile);
  }
}

TEST_F(CureditCliTest, AnswersThatReachTheDisplayFailWithoutOne) {
  for (const char* input : {"1\n", "2\n", "12\n", " 2\n"}) {
    SCOPED_TRACE(testing::Message() << "answer \"" << input << "\"");
    dir_.write("ifiles/CURSOR.IF0", kOldFile);
    testing_support::ProgramResult result = run(input, {"ignored", "arguments"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, kDialog + kGraphicsError);
    EXPECT_EQ(dir_.read("ifiles/CURSOR.IF0"), kOldFile);
    EXPECT_EQ(dir_.list(), (std::vector<std::string>{"ifiles", "ifiles/CURSOR.IF0"}));
  }
}

TEST_F(CureditCliTest, WithoutACursorFileThereIsNoDialog) {
  dir_.make_dir("IFILES");
  testing_support::ProgramResult result = run("1\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, kGraphicsError);
  EXPECT_EQ(dir_.list(), std::vector<std::string>{"IFILES"});
}

}  // namespace
