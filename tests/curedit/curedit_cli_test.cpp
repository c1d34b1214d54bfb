// The built curedit binary in a temporary data directory, with no display
// to open: the command line, the dialog's ends and the graphics error.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "common/version.h"
#include "guarded_fifo.h"
#include "test_support.h"

namespace {

const std::string kDialog =
    "THE FILE 'CURSOR.IF0' ALREADY EXIST !!\n\n\n\n0:EXIT\n\n1:ERASE LAST FILE AND CONTINUE\n\n"
    "2:KEEP LAST FILE AND ADD CURSORS\n\nYOUR CHOICE: ";
const std::string kGraphicsError = "ERROR: GRAPHICAL INITIALISATION FAILED\n";
const std::string kOldFile = std::string(135, '\x33') + std::string(135, '\x44');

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
    testing_support::ProgramResult result = run(input);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, kDialog + kGraphicsError);
    EXPECT_EQ(dir_.read("ifiles/CURSOR.IF0"), kOldFile);
    EXPECT_EQ(dir_.list(), (std::vector<std::string>{"ifiles", "ifiles/CURSOR.IF0"}));
  }
}

TEST_F(CureditCliTest, CursorsAreNotAddedToAFileOfPartRecords) {
  // Added to, every later record would stand off its place; emptied, the
  // file is fine.
  for (std::size_t size : {1u, 134u, 136u, 135u * 3 + 100}) {
    SCOPED_TRACE(size);
    const std::string file(size, '\x55');
    dir_.write("IFILES/cursor.if0", file);
    testing_support::ProgramResult result = run("2\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, kDialog + "ERROR WITH THE FILE 'CURSOR.IF0'\nIFILES\\cursor.if0 is " +
                                 std::to_string(size) +
                                 " bytes long, not a whole number of 135-byte records, so the "
                                 "cursors added to it would not line up. Answer 1 to empty it.\n");
    EXPECT_EQ(dir_.read("IFILES/cursor.if0"), file);
    EXPECT_EQ(run("1\n").output, kDialog + kGraphicsError);  // on to the display
  }
}

// A pipe would keep curedit waiting for a writer at its look for the file,
// a device swallow or refuse every record: refused at once, no dialog, no
// window. (The pipe's writer is held ready, so that a run that reads it all
// the same ends.)
TEST_F(CureditCliTest, ACursorFileThatIsNoRegularFileIsRefusedAtOnce) {
  for (const char* device : {"pipe", "/dev/null", "/dev/zero"}) {
    SCOPED_TRACE(device);
    testing_support::TempDataDir dir;
    dir.make_dir("IFILES");
    std::optional<testing_support::GuardedFifo> fifo;
    if (std::string_view(device) == "pipe") {
      fifo.emplace(dir.path() / "IFILES/cursor.if0");
    } else {
      std::filesystem::create_symlink(device, dir.path() / "IFILES/cursor.if0");
    }
    testing_support::ProgramResult result =
        testing_support::run_program(CUREDIT_BINARY, {}, dir.path(), "2\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output,
              "ERROR WITH THE FILE 'CURSOR.IF0'\nCannot open IFILES\\cursor.if0 (Not a regular "
              "file)\n");
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"IFILES", "IFILES/cursor.if0"}));
  }
}

// A cursor file that the user may not read is there all the same: the
// dialog asks about it, and nothing is taken for absent but a missing file.
// (Run as nobody where the tests run as root, whom permissions do not stop.)
TEST_F(CureditCliTest, AnUnreadableCursorFileIsAskedAbout) {
  dir_.write("IFILES/cursor.if0", kOldFile);
  std::filesystem::permissions(dir_.path() / "IFILES/cursor.if0",
                               std::filesystem::perms::owner_write);
  std::vector<std::string> command = {CUREDIT_BINARY};
  if (geteuid() == 0) {
    if (!std::filesystem::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv to drop root";
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::all);
    std::filesystem::permissions(dir_.path() / "IFILES", std::filesystem::perms::all);
    command.insert(command.begin(),
                   {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
  }
  testing_support::ProgramResult result = testing_support::run_program(
      command[0], std::vector<std::string>(command.begin() + 1, command.end()), dir_.path(), "0\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, kDialog);
  EXPECT_EQ(dir_.read("IFILES/cursor.if0"), kOldFile);
}

TEST_F(CureditCliTest, WithoutACursorFileThereIsNoDialog) {
  dir_.make_dir("IFILES");
  testing_support::ProgramResult result = run("1\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, kGraphicsError);
  EXPECT_EQ(dir_.list(), std::vector<std::string>{"IFILES"});
}

// --help, -h and --version answer before any file is looked at; every
// other command line is refused with the usage on standard error. The
// cursor file and the answer "1" waiting on the input show that neither
// the dialog nor the editor ran.
TEST_F(CureditCliTest, TheCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string output_start;  // standard output
    std::string error_start;   // standard error
  };
  const std::string help = "curedit: paints TABULON's 15 x 15 cursor images";
  const std::string usage = "Usage: curedit\n";
  const std::string version = "curedit " + std::string(companions::kVersion) + "\n";
  const Case cases[] = {
      {{"--help"}, 0, help, ""},
      {{"-h"}, 0, help, ""},
      {{"--version"}, 0, version, ""},
      {{"--help", "x"}, 2, "", usage},
      {{"ignored", "arguments"}, 2, "", usage},
      {{"-x"}, 2, "", usage},
      {{"--HELP"}, 2, "", usage},
      {{"?"}, 2, "", usage},
      {{""}, 2, "", usage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "arguments " << testing::PrintToString(c.arguments));
    dir_.write("IFILES/cursor.if0", kOldFile);
    testing_support::ProgramResult out = run("1\n", c.arguments);
    testing_support::ProgramResult all =
        testing_support::run_program(CUREDIT_BINARY, c.arguments, dir_.path(), "1\n", true);
    EXPECT_EQ(out.status, c.status);
    EXPECT_EQ(out.output.substr(0, c.output_start.size()), c.output_start);
    if (c.output_start.empty()) {
      EXPECT_EQ(out.output, "");
    }
    std::string error = all.output.substr(out.output.size());
    EXPECT_EQ(error.substr(0, c.error_start.size()), c.error_start);
    if (c.error_start.empty()) {
      EXPECT_EQ(error, "");
    }
    if (c.arguments[0] == "--version") {
      EXPECT_EQ(out.output, version);
    }
    EXPECT_EQ(dir_.read("IFILES/cursor.if0"), kOldFile);
    EXPECT_EQ(dir_.list(), (std::vector<std::string>{"IFILES", "IFILES/cursor.if0"}));
  }
}

TEST_F(CureditCliTest, TheHelpNamesTheFileTheKeysAndTheExitStatuses) {
  testing_support::ProgramResult result = run("", {"--help"});
  ASSERT_EQ(result.status, 0);
  for (const char* part :
       {"IFILES\\cursor.if0", "letter case does not matter", "Enter", "Esc", "Space", "Ctrl-C",
        "keypad", "Exit status: 0", "1 no display", "2 bad arguments"}) {
    EXPECT_NE(result.output.find(part), std::string::npos) << part;
  }
}

// A help or a version that does not reach standard output whole (closed, a
// full disk, a reader that went away) makes a failed run, as for every
// program.
TEST_F(CureditCliTest, AStandardOutputThatCannotBeWrittenFailsTheRun) {
  for (const auto& c : testing_support::unwritable_outputs()) {
    for (const char* argument : {"--help", "--version"}) {
      SCOPED_TRACE(std::string(c.name) + " " + argument);
      int output_fd = c.open();
      int pid = testing_support::start_program(CUREDIT_BINARY, {argument}, dir_.path(), output_fd);
      if (output_fd >= 0) close(output_fd);
      EXPECT_EQ(testing_support::wait_program(pid), 1);
    }
  }
}

// A display number at which no X server listens.
std::string silent_display() {
  for (int number = 64999;; --number) {
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
      return ":" + std::to_string(number);
    }
  }
}

// Without SDL_VIDEODRIVER, SDL falls back on an invisible driver when no
// display can be opened; curedit must take that for no display, at once,
// and leave the cursor file byte for byte as it was (or absent).
TEST(CureditNoDisplayTest, NoDisplayAndNoVideoDriverNamed) {
  UnsetVariable driver{"SDL_VIDEODRIVER"};
  UnsetVariable wayland{"WAYLAND_DISPLAY"};
  for (bool display_set : {false, true}) {
    UnsetVariable display{"DISPLAY"};
    if (display_set) setenv("DISPLAY", silent_display().c_str(), 1);
    for (const char* answer : {"", "1\n", "2\n"}) {
      SCOPED_TRACE(testing::Message()
                   << (display_set ? "DISPLAY with nothing listening" : "DISPLAY unset")
                   << ", answer \"" << answer << "\"");
      testing_support::TempDataDir dir;
      bool file_exists = *answer != '\0';
      if (file_exists) {
        dir.write("IFILES/cursor.if0", kOldFile);
      } else {
        dir.make_dir("IFILES");
      }
      testing_support::ProgramResult result =
          testing_support::run_program(CUREDIT_BINARY, {}, dir.path(), answer);
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.output, (file_exists ? kDialog : "") + kGraphicsError);
      if (file_exists) {
        EXPECT_EQ(dir.read("IFILES/cursor.if0"), kOldFile);
        EXPECT_EQ(dir.list(), (std::vector<std::string>{"IFILES", "IFILES/cursor.if0"}));
      } else {
        EXPECT_EQ(dir.list(), std::vector<std::string>{"IFILES"});
      }
    }
  }
}

// Named in SDL_VIDEODRIVER, the invisible driver is the user's choice: the
// editor runs (and creates the file), and SIGTERM ends it like Esc. The
// signal is sent once the file is there: the editor creates it after its
// display is open, which is when SIGTERM starts to mean Esc.
TEST(CureditNoDisplayTest, AnInvisibleDriverNamedByTheUserIsUsed) {
  UnsetVariable display{"DISPLAY"};
  UnsetVariable wayland{"WAYLAND_DISPLAY"};
  UnsetVariable driver{"SDL_VIDEODRIVER"};
  setenv("SDL_VIDEODRIVER", "x11,offscreen", 1);
  // Software rendering keeps OpenGL unloaded, whose start-up leaks a little
  // under the leak checker.
  UnsetVariable render{"SDL_RENDER_DRIVER"};
  UnsetVariable acceleration{"SDL_FRAMEBUFFER_ACCELERATION"};
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  testing_support::TempDataDir dir;
  dir.make_dir("IFILES");
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  testing_support::RunningProgram curedit(CUREDIT_BINARY, {}, dir.path(), output[1]);
  close(output[1]);
  ASSERT_TRUE(testing_support::eventually([&] { return dir.exists("IFILES/cursor.if0"); }));
  ASSERT_EQ(kill(curedit.pid(), SIGTERM), 0);
  std::string printed = testing_support::read_to_end(output[0]);
  EXPECT_EQ(curedit.wait(), 0);
  EXPECT_EQ(printed, "\n");
  EXPECT_EQ(dir.read("IFILES/cursor.if0"), "");
}

}  // namespace
