// The built chartview at the edges of a run: standard output that cannot be
// written, a file-size limit, temporaries that dead runs left, signals while
// the picture is written and after it is in place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "guarded_fifo.h"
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

std::vector<std::string> temporaries(const TempDataDir& dir) {
  std::vector<std::string> found;
  for (const std::string& entry : dir.list()) {
    if (entry.find(".tmp-") != std::string::npos) found.push_back(entry);
  }
  return found;
}

// A cursor file of count records, the example's cursors over and over.
void write_cursors(const TempDataDir& dir, std::size_t count) {
  const std::string example = testing_support::read_file(kExamples + "IFILES/cursor.if0");
  std::string file;
  while (file.size() < 135 * count) file += example;
  dir.write("IFILES/cursor.if0", file.substr(0, 135 * count));
}

// chartview --cursors started with standard output on a full pipe, so that
// it stands still at its first line on standard output, and standard error
// in a file of the data directory.
class HeldRun {
 public:
  explicit HeldRun(const TempDataDir& dir) : dir_(dir) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    read_fd_ = fds[0];
    int capacity = fcntl(fds[1], F_SETPIPE_SZ, 4096);
    std::string filler(static_cast<std::size_t>(capacity), '.');
    EXPECT_EQ(write(fds[1], filler.data(), filler.size()), static_cast<ssize_t>(filler.size()));
    pid_ = testing_support::start_program(
        "/bin/sh", {"-c", "exec \"$0\" \"$@\" 2>stderr", CHARTVIEW_BINARY, "--cursors"}, dir.path(),
        fds[1]);
    close(fds[1]);
  }
  ~HeldRun() {
    close(read_fd_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      testing_support::wait_program(pid_);
    }
  }
  int pid() const { return pid_; }
  // True while the run waits in a write to its full standard output (the
  // kernel names where a process waits in /proc/PID/wchan).
  bool held_in_write() const {
    std::ifstream wchan("/proc/" + std::to_string(pid_) + "/wchan");
    std::string waits_in;
    return std::getline(wchan, waits_in) && waits_in.find("pipe_write") != std::string::npos;
  }
  // Reads standard output until the run closes it, then waits for the run:
  // its exit status, standard output after the filler and standard error.
  struct Ended {
    int status;
    std::string output;
    std::string errors;
  };
  Ended end() {
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = read(read_fd_, buffer, sizeof buffer)) > 0;) {
      output.append(buffer, static_cast<std::size_t>(got));
    }
    int status = testing_support::wait_program(std::exchange(pid_, -1));
    std::string errors = dir_.read("stderr");
    std::filesystem::remove(dir_.path() / "stderr");
    return {status, output.substr(std::min(output.size(), output.find_first_not_of('.'))), errors};
  }

 private:
  const TempDataDir& dir_;
  int read_fd_ = -1;
  int pid_ = -1;
};

TEST(ChartviewEdges, AStopWhileThePictureIsWrittenKeepsTheOlderOne) {
  // A large sheet says what it draws once its temporary is made: the run
  // stands still there.
  for (bool older : {true, false}) {
    SCOPED_TRACE(older ? "an older picture" : "none");
    TempDataDir dir;
    write_cursors(dir, 1001);
    if (older) dir.write("IFILES/cursor.png", kOldPicture);
    HeldRun run(dir);
    // The stop cuts that write short, which is part of the stop and no
    // failure of standard output of its own.
    ASSERT_TRUE(testing_support::eventually(
        [&] { return temporaries(dir).size() == 1 && run.held_in_write(); }));
    ASSERT_EQ(kill(run.pid(), SIGINT), 0);
    HeldRun::Ended ended = run.end();
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.errors, older ? "ERROR: stopped by SIGINT: IFILES\\cursor.png is kept as it "
                                    "was\n"
                                  : "ERROR: stopped by SIGINT: no file was changed\n");
    std::vector<std::string> left = {"IFILES", "IFILES/cursor.if0"};
    if (older) left.push_back("IFILES/cursor.png");
    EXPECT_EQ(dir.list(), left);
    if (older) {
      EXPECT_EQ(dir.read("IFILES/cursor.png"), kOldPicture);
    }
  }
}

TEST(ChartviewEdges, AStopAfterThePictureIsInPlaceStopsNothing) {
  const std::string picture = reference_picture();
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    TempDataDir dir;
    write_cursor_file(dir);
    dir.write("IFILES/cursor.png", kOldPicture);
    HeldRun run(dir);
    // In place: the run stands at its line that says so, or is on its way.
    ASSERT_TRUE(
        testing_support::eventually([&] { return dir.read("IFILES/cursor.png") == picture; }));
    ASSERT_EQ(kill(run.pid(), signal_number), 0);
    HeldRun::Ended ended = run.end();
    EXPECT_EQ(ended.status, 0) << ended.errors;
    EXPECT_EQ(ended.output, "IFILES\\cursor.png written: 1058 x 245 pixels, 6 cursors\n");
    EXPECT_EQ(ended.errors, "");
  }
}

TEST(ChartviewEdges, ALargeSheetSaysWhatItDrawsBeforeItStarts) {
  for (std::size_t count : {1000u, 1001u}) {
    TempDataDir dir;
    write_cursors(dir, count);
    ProgramResult result =
        testing_support::run_program(CHARTVIEW_BINARY, {"--cursors"}, dir.path());
    ASSERT_EQ(result.status, 0);
    // The size it announces is the size it writes.
    const std::string written = result.output.substr(result.output.find(" written: ") + 10);
    const std::string size = written.substr(0, written.find(" pixels") + 7);
    const long width = std::stol(size);
    const long height = std::stol(size.substr(size.find(" x ") + 3));
    const std::string announced = "IFILES\\cursor.png: drawing " + std::to_string(count) +
                                  " cursors, a picture of " + size + " (" +
                                  std::to_string((width * height + 500000) / 1000000) +
                                  " million); this takes a while\n";
    EXPECT_EQ(result.output, (count > 1000 ? announced : "") + "IFILES\\cursor.png written: " +
                                 size + ", " + std::to_string(count) + " cursors\n");
  }
}

// A named pipe would keep the run waiting for a writer, /dev/zero give no
// end: inputs that are no regular files are refused at once, before any
// output is made. (The pipe's writer is held ready, so that a run that
// reads it all the same ends.)
TEST(ChartviewEdges, InputsThatAreNoRegularFilesAreRefusedAtOnce) {
  struct Case {
    std::vector<std::string> arguments;
    const char* pipe;
    const char* zero_link;
    std::string message;
  };
  const Case cases[] = {
      {{"decay"},
       "personal/decay.bin",
       nullptr,
       "ERROR: personal\\decay.bin: cannot be opened (Not a regular file)\n"},
      {{"--svg", "decay"},
       nullptr,
       "Refdata/Col2.if1",
       "ERROR: Refdata\\Col2.if1: cannot be opened (Not a regular file)\n"},
      {{"--cursors"},
       "IFILES/cursor.if0",
       nullptr,
       "ERROR: IFILES\\cursor.if0: cannot be opened (Not a regular file)\n"},
      {{"--cursors"},
       nullptr,
       "IFILES/cursor.if0",
       "ERROR: IFILES\\cursor.if0: cannot be opened (Not a regular file)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempDataDir dir;
    dir.write("Refdata/Col2.if1", testing_support::read_file(kExamples + "Refdata/Col2.if1"));
    dir.write("personal/decay.bin", "older chart");
    dir.make_dir("IFILES");
    std::optional<testing_support::GuardedFifo> fifo;
    testing_support::place_non_files(dir.path(), c.pipe, c.zero_link, fifo);
    const std::vector<std::string> before = dir.list();
    std::vector<std::string> command = {"-c", "ulimit -t 20; exec \"$0\" \"$@\" 2>&1",
                                        CHARTVIEW_BINARY};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    ProgramResult result = testing_support::run_program("/bin/sh", command, dir.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, c.message);
    EXPECT_EQ(dir.list(), before);
  }
}

TEST(ChartviewEdges, TemporariesOfDeadRunsAreClearedAndNothingElse) {
  // The picture's folder, and the folder that a link in its place points into.
  for (bool through_a_link : {false, true}) {
    SCOPED_TRACE(through_a_link ? "-o through a link" : "IFILES");
    TempDataDir dir;
    write_cursor_file(dir);
    const std::string folder = through_a_link ? "pictures/" : "IFILES/";
    const std::string name = through_a_link ? "sheet.png" : "cursor.png";
    if (through_a_link) {
      dir.make_dir("pictures");
      std::filesystem::create_symlink("pictures/sheet.png", dir.path() / "link.png");
    }
    dir.write(folder + "." + name + ".tmp-1-1-1", "left by a run killed with -9");
    dir.write(folder + "." + name + ".tmp-12-3-456789", "left by a run killed with -9");
    const std::vector<std::string> foreign = {folder + "." + name + ".tmp-draft",
                                              folder + ".report.png.tmp-1-1-1"};
    for (const std::string& file : foreign) dir.write(file, "the user's own");
    std::vector<std::string> arguments = {"--cursors"};
    if (through_a_link) arguments.insert(arguments.end(), {"-o", "link.png"});
    EXPECT_EQ(testing_support::run_program(CHARTVIEW_BINARY, arguments, dir.path()).status, 0);
    std::vector<std::string> expected = foreign;
    expected.insert(expected.end(), {"IFILES", "IFILES/cursor.if0"});
    if (through_a_link) {
      expected.insert(expected.end(), {"link.png", "pictures", "pictures/sheet.png"});
    } else {
      expected.push_back("IFILES/cursor.png");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.list(), expected);
  }
}

}  // namespace
