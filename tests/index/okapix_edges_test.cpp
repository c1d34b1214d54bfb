// The built OKAPIX at the edges of a run: signals at every moment, runs that
// died with their temporary, open failures other than absence, offsets that
// do not fit, two spellings of one directory, standard output that cannot be
// written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "guarded_fifo.h"
#include "test_support.h"

namespace {

using testing_support::ProgramResult;
using testing_support::TempDataDir;

const std::string kVersion = "OKAPIX, VERSION 2.0\n";
const std::string kScanning = "\nSCANNING FILE...\n";
const std::string kCreating = "CREATING .FAT FILE, please wait...\n";
const std::string kOldIndex = "an older index";
const std::string kExamples = std::string(COMPANIONS_SOURCE_DIR) + "/examples/data/";

// A personal file whose index the runs below write.
const std::string kPersonal = "$(1 H) Hydrogen-1\r\nstable\r\n$(4 He) Helium-4\r\nstable\r\n";

// A file of the example data directory.
std::string example(const std::string& file) {
  return testing_support::read_file(kExamples + file);
}

// A data directory with the chart job's inputs taken from the example data:
// the source personal\decay.cmp and the three reference tables.
class ChartDataDir : public TempDataDir {
 public:
  ChartDataDir() {
    for (const char* file :
         {"personal/decay.cmp", "Refdata/Col2.if1", "Refdata/Fat.if1", "Refdata/Check.if1"}) {
      copy_example(file);
    }
  }
  // Copies a file of the example data to the same place here.
  void copy_example(const std::string& file) const { write(file, example(file)); }
};

ProgramResult okapix(const TempDataDir& dir, const std::vector<std::string>& arguments) {
  return testing_support::run_program(OKAPIX_BINARY, arguments, dir.path());
}

// Runs OKAPIX through "sh -c", for limits set with ulimit first.
ProgramResult okapix_under(const TempDataDir& dir, const std::string& limit,
                           const std::string& name, bool merge_stderr = false) {
  return testing_support::run_program("/bin/sh",
                                      {"-c", limit + "; exec \"$0\" \"$@\"", OKAPIX_BINARY, name},
                                      dir.path(), {}, merge_stderr);
}

std::vector<std::string> temporaries(const TempDataDir& dir) {
  std::vector<std::string> found;
  for (const std::string& entry : dir.list()) {
    if (entry.find(".tmp-") != std::string::npos) found.push_back(entry);
  }
  return found;
}

// True when a run holds the lock on the file at entry of dir (as it holds
// its temporary while it writes it).
bool held_by_a_run(const TempDataDir& dir, const std::string& entry) {
  int fd = open((dir.path() / entry).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);  // drops the lock, where this took it
  return held;
}

// OKAPIX started on "x" with standard output on a pipe of one page that is
// already filled so far that the run blocks in the write of the message that
// follows output_before: the run stands still at a chosen moment.
class HeldRun {
 public:
  HeldRun(const TempDataDir& dir, const std::string& output_before) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    read_fd_ = fds[0];
    int capacity = fcntl(fds[1], F_SETPIPE_SZ, 4096);
    EXPECT_GT(capacity, static_cast<int>(output_before.size()));
    capacity_ = capacity;
    std::string filler(static_cast<std::size_t>(capacity) - output_before.size(), '.');
    EXPECT_EQ(write(fds[1], filler.data(), filler.size()), static_cast<ssize_t>(filler.size()));
    pid_ = testing_support::start_program(OKAPIX_BINARY, {"x"}, dir.path(), fds[1]);
    close(fds[1]);
  }
  ~HeldRun() {
    if (read_fd_ >= 0) close(read_fd_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      testing_support::wait_program(pid_);
    }
  }

  int pid() const { return pid_; }
  // True once the run has filled the pipe and is held in its next write to
  // it (the kernel names where the run waits in /proc/PID/wchan). A full
  // pipe alone is not the moment: the run has then written the text before
  // and may still be on its way to the next write.
  bool pipe_full() const {
    int queued = 0;
    if (ioctl(read_fd_, FIONREAD, &queued) != 0 || queued != capacity_) return false;
    std::ifstream wchan("/proc/" + std::to_string(pid_) + "/wchan");
    std::string waits_in;
    return std::getline(wchan, waits_in) && waits_in.find("pipe_write") != std::string::npos;
  }
  // Reads the pipe until the run closes it; what came after the filler.
  std::string drain() {
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = read(read_fd_, buffer, sizeof buffer)) > 0;) {
      output.append(buffer, static_cast<std::size_t>(got));
    }
    return output.substr(std::min(output.size(), output.find_first_not_of('.')));
  }
  void close_reader() {
    close(read_fd_);
    read_fd_ = -1;
  }
  int wait() { return testing_support::wait_program(std::exchange(pid_, -1)); }

 private:
  int read_fd_ = -1;
  int capacity_ = 0;
  int pid_ = -1;
};

TEST(OkapixSignals, EverySignalAtEveryMomentEndsThroughTheCleanPath) {
  enum class Index { kOlder, kNew };
  struct Moment {
    const char* name;
    std::string output_before;  // the run blocks writing the line after it
  };
  const Moment moments[] = {
      {"before the temporary", kVersion},
      {"while the temporary is written", kVersion + kScanning},
      {"after the commit", kVersion + kScanning + kCreating},
  };
  struct Case {
    int signal_number;
    // For each moment: the index left and the exit status.
    Index index[3];
    int status[3];
  };
  const Case cases[] = {
      // Told to stop: what was not committed is given up; once the new index
      // is in place, the run finishes as a success.
      {SIGINT, {Index::kOlder, Index::kOlder, Index::kNew}, {1, 1, 0}},
      {SIGTERM, {Index::kOlder, Index::kOlder, Index::kNew}, {1, 1, 0}},
      {SIGHUP, {Index::kOlder, Index::kOlder, Index::kNew}, {1, 1, 0}},
      // The reader went away: the job completes, the lost output fails it.
      {SIGPIPE, {Index::kNew, Index::kNew, Index::kNew}, {1, 1, 1}},
      // Only the file-size limit means anything by it, and that is a failed
      // write: sent by hand it changes nothing.
      {SIGXFSZ, {Index::kNew, Index::kNew, Index::kNew}, {0, 0, 0}},
  };
  TempDataDir reference;
  reference.write("personal/x.per", kPersonal);
  ASSERT_EQ(okapix(reference, {"x"}).status, 0);
  const std::string new_index = reference.read("personal/x.fat");

  for (const Case& c : cases) {
    for (int m = 0; m < 3; ++m) {
      SCOPED_TRACE(std::string(strsignal(c.signal_number)) + " " + moments[m].name);
      TempDataDir dir;
      dir.write("personal/x.per", kPersonal);
      dir.write("personal/x.fat", kOldIndex);
      HeldRun run(dir, moments[m].output_before);
      ASSERT_TRUE(testing_support::eventually([&] { return run.pipe_full(); }));
      if (m == 1) {
        ASSERT_TRUE(testing_support::eventually([&] { return temporaries(dir).size() == 1; }));
      }
      if (m == 2) {
        ASSERT_TRUE(
            testing_support::eventually([&] { return dir.read("personal/x.fat") == new_index; }));
      }
      if (c.signal_number == SIGPIPE) {
        run.close_reader();  // the real thing: the kernel sends it
      } else {
        ASSERT_EQ(kill(run.pid(), c.signal_number), 0);
        const std::string output = run.drain();
        // The stop said as such, not as the failed file operation it made;
        // after the commit, the run's last line.
        const bool stopped = c.index[m] == Index::kOlder;
        const std::string last_line = stopped ? "RUN STOPPED BY SIG" +
                                                    std::string(sigabbrev_np(c.signal_number)) +
                                                    ": PERSONAL\\x.fat IS KEPT AS IT WAS\n"
                                              : "SCANNING FINISHED\n";
        EXPECT_TRUE(output.ends_with(last_line)) << output;
      }
      EXPECT_EQ(run.wait(), c.status[m]);
      EXPECT_EQ(dir.read("personal/x.fat"), c.index[m] == Index::kNew ? new_index : kOldIndex);
      EXPECT_EQ(dir.list(),
                (std::vector<std::string>{"personal", "personal/x.fat", "personal/x.per"}));
    }
  }
}

TEST(OkapixSignals, AStopWithoutAnOlderIndexSaysThatNothingChanged) {
  TempDataDir dir;
  dir.write("personal/x.per", kPersonal);
  HeldRun run(dir, kVersion + kScanning);
  ASSERT_TRUE(
      testing_support::eventually([&] { return run.pipe_full() && temporaries(dir).size() == 1; }));
  ASSERT_EQ(kill(run.pid(), SIGTERM), 0);
  EXPECT_TRUE(run.drain().ends_with("RUN STOPPED BY SIGTERM: NO FILE WAS CHANGED\n"));
  EXPECT_EQ(run.wait(), 1);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"personal", "personal/x.per"}));
}

TEST(OkapixSignals, AFileSizeLimitIsAFailedWrite) {
  TempDataDir dir;
  dir.write("personal/x.per", kPersonal);
  dir.write("personal/x.fat", kOldIndex);
  // 1 block of 512 or 1024 bytes: less than an index file.
  ProgramResult result = okapix_under(dir, "ulimit -f 1", "x");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("ERROR: CANNOT WRITE THE FILE PERSONAL\\x.fat (File too large)"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(dir.read("personal/x.fat"), kOldIndex);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"personal", "personal/x.fat", "personal/x.per"}));
}

TEST(OkapixSignals, AReaderThatTakesOneByteLeavesACompleteIndex) {
  TempDataDir reference;
  reference.write("personal/nuclides.per", example("personal/nuclides.per"));
  ASSERT_EQ(okapix(reference, {"nuclides"}).status, 0);
  const std::string new_index = reference.read("personal/nuclides.fat");
  for (int round = 0; round < 10; ++round) {
    TempDataDir dir;
    dir.write("personal/nuclides.per", example("personal/nuclides.per"));
    // OKAPIX nuclides | head -c1
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int pid = testing_support::start_program(OKAPIX_BINARY, {"nuclides"}, dir.path(), fds[1]);
    close(fds[1]);
    char byte = 0;
    EXPECT_EQ(read(fds[0], &byte, 1), 1);
    close(fds[0]);
    // 1 when a write met the closed pipe; 0 when all of it was in the pipe
    // before head closed it.
    int status = testing_support::wait_program(pid);
    EXPECT_TRUE(status == 0 || status == 1) << status;
    EXPECT_EQ(dir.read("personal/nuclides.fat"), new_index);
    EXPECT_EQ(temporaries(dir), std::vector<std::string>{});
  }
}

TEST(OkapixTemporaries, DeadRunsAreClearedAndLiveOnesKept) {
  TempDataDir reference;
  reference.write("personal/x.per", kPersonal);
  ASSERT_EQ(okapix(reference, {"x"}).status, 0);
  const std::string new_index = reference.read("personal/x.fat");

  TempDataDir dir;
  dir.write("personal/x.per", kPersonal);
  dir.write("personal/x.fat", kOldIndex);
  // A run killed with its temporary in place (nothing catches SIGKILL).
  {
    HeldRun killed(dir, kVersion + kScanning);
    ASSERT_TRUE(testing_support::eventually(
        [&] { return killed.pipe_full() && temporaries(dir).size() == 1; }));
    ASSERT_EQ(kill(killed.pid(), SIGKILL), 0);
    EXPECT_EQ(killed.wait(), 128 + SIGKILL);
  }
  std::vector<std::string> dead = temporaries(dir);
  ASSERT_EQ(dead.size(), 1u);
  // The next run clears it; held while its own temporary is written, it is
  // a live run for the run after it.
  // Between the removal of the dead one and the creation of its own there
  // is none, and its own is held only a moment after it is made.
  HeldRun live(dir, kVersion + kScanning);
  std::vector<std::string> held;
  ASSERT_TRUE(testing_support::eventually([&] {
    held = temporaries(dir);
    return live.pipe_full() && held.size() == 1 && held != dead && held_by_a_run(dir, held[0]);
  }));
  // 100 more dead runs, all of the live run's process number (as in a
  // container): a check of process numbers would take them for live, and the
  // old names for ours.
  for (int attempt = 1; attempt <= 100; ++attempt) {
    dir.write("personal/.x.fat.tmp-" + std::to_string(live.pid()) + "-" + std::to_string(attempt) +
                  "-" + std::to_string(attempt * 7919),
              "dead");
  }
  // Names that are not of the form a run gives its temporary are the user's,
  // whatever they look like: they stay.
  const std::vector<std::string> foreign = {
      "personal/.X.FAT.tmp-1-1-1",   "personal/.x.fat.tmp--1-1",      "personal/.x.fat.tmp-1-1",
      "personal/.x.fat.tmp-1-2-3-4", "personal/.x.fat.tmp-1-2-3.bak", "personal/.x.fat.tmp-mine",
  };
  for (const std::string& name : foreign) dir.write(name, "the user's own");

  ProgramResult result = okapix(dir, {"x"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(dir.read("personal/x.fat"), new_index);
  // The dead are gone; the live run's temporary is there still, and the
  // live run commits it.
  std::vector<std::string> left = foreign;
  left.insert(left.end(), held.begin(), held.end());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(temporaries(dir), left);
  dir.write("personal/x.fat", kOldIndex);
  live.drain();
  EXPECT_EQ(live.wait(), 0);
  EXPECT_EQ(dir.read("personal/x.fat"), new_index);
  left = foreign;
  left.insert(left.end(), {"personal", "personal/x.fat", "personal/x.per"});
  std::sort(left.begin(), left.end());
  EXPECT_EQ(dir.list(), left);
  for (const std::string& name : foreign) EXPECT_EQ(dir.read(name), "the user's own");
}

TEST(OkapixOpenFailures, OnlyAbsenceGoesOnToTheNextFile) {
  struct Case {
    const char* name;
    std::string name_argument;
    void (*prepare)(const TempDataDir&);
    std::string last_line;
  };
  const Case cases[] = {
      {"loop of symbolic links for a reference table", "decay",
       [](const TempDataDir& d) {
         std::filesystem::remove(d.path() / "Refdata/Col2.if1");
         std::filesystem::create_symlink("Col2.if1", d.path() / "Refdata/Col2.if1");
       },
       "ERROR: CANNOT READ THE FILE Refdata\\Col2.if1 (Too many levels of symbolic links)"},
      {"loop of symbolic links for the chart source", "decay",
       [](const TempDataDir& d) {
         std::filesystem::remove(d.path() / "personal/decay.cmp");
         std::filesystem::create_symlink("DECAY.CMP", d.path() / "personal/decay.cmp");
         std::filesystem::create_symlink("decay.cmp", d.path() / "personal/DECAY.CMP");
       },
       "ERROR: CANNOT READ THE FILE personal\\decay.cmp (Too many levels of symbolic links)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChartDataDir dir;
    dir.copy_example("personal/nuclides.per");
    dir.write("personal/nuclides.cmp", example("personal/decay.cmp"));
    c.prepare(dir);
    std::vector<std::string> before = dir.list();
    ProgramResult result = okapix(dir, {c.name_argument});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.output.ends_with(c.last_line + "\n")) << result.output;
    EXPECT_EQ(dir.list(), before);
  }
}

TEST(OkapixOpenFailures, TooManyOpenFilesIsNeverAMissingFile) {
  // Under every limit on open files, from one that leaves no room for the
  // reference tables to one that leaves room for all: the job is done, or it
  // ends naming the file it could not open and why.
  const std::string kTooMany = " (Too many open files)\n";
  std::set<std::string> seen;
  for (const std::string name : {"decay", "nuclides"}) {
    for (int limit = 4; limit <= 12; ++limit) {
      SCOPED_TRACE(name + " under ulimit -n " + std::to_string(limit));
      ChartDataDir dir;
      dir.copy_example("personal/nuclides.per");
      std::vector<std::string> before = dir.list();
      ProgramResult result =
          okapix_under(dir, "ulimit -n " + std::to_string(limit), name, /*merge_stderr=*/true);
      // Too few for the program to start at all (the loader), or for the
      // undefined-behaviour checks of a sanitizer build, which need a pipe
      // of their own to look at memory.
      if (result.output.find("error while loading shared libraries") != std::string::npos ||
          result.output.find("<memory cannot be printed>") != std::string::npos) {
        continue;
      }
      for (const char* missing : {"NOT FOUND", "DOESN'T EXIST", "NOT PRESENT"}) {
        EXPECT_EQ(result.output.find(missing), std::string::npos) << result.output;
      }
      if (result.status == 0) continue;
      EXPECT_EQ(result.status, 1);
      ASSERT_TRUE(result.output.ends_with(kTooMany)) << result.output;
      std::string last = result.output.substr(0, result.output.size() - kTooMany.size());
      seen.insert(last.substr(last.rfind('\n') + 1));
      EXPECT_EQ(dir.list(), before);
    }
  }
  EXPECT_TRUE(seen.contains("ERROR: CANNOT READ THE FILE Refdata\\Col2.if1"))
      << ::testing::PrintToString(seen);
}

// Runs OKAPIX on name as a user that permissions stop: as it is, or, where
// the tests run as root (whom permissions do not stop), as nobody, who may
// enter the data directory. Empty when that cannot be done.
std::optional<ProgramResult> okapix_as_a_user(const TempDataDir& dir, const std::string& name) {
  std::vector<std::string> command = {OKAPIX_BINARY, name};
  if (geteuid() == 0) {
    if (!std::filesystem::exists("/usr/bin/setpriv")) return std::nullopt;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all |
                                                 std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_exec);
    command.insert(command.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    command.insert(command.begin(), "/usr/bin/setpriv");
  }
  return testing_support::run_program(
      command[0], std::vector<std::string>(command.begin() + 1, command.end()), dir.path());
}

TEST(OkapixOpenFailures, AnUnreadablePersonalFileIsNoMissingOne) {
  TempDataDir dir;
  dir.write("personal/x.per", kPersonal);
  dir.write("personal/x.cmp", example("personal/decay.cmp"));
  std::filesystem::permissions(dir.path() / "personal/x.per", std::filesystem::perms::none);
  std::optional<ProgramResult> result = okapix_as_a_user(dir, "x");
  if (!result) GTEST_SKIP() << "no setpriv to drop root";
  EXPECT_EQ(result->output,
            kVersion + "ERROR: CANNOT READ THE FILE personal\\x.per (Permission denied)\n");
  EXPECT_EQ(result->status, 1);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"personal", "personal/x.cmp", "personal/x.per"}));
}

// A file made read-only is not replaced, as the DOS program could not have
// opened it for writing: the run names it, and it stays as it was. The
// folder is open to all, so that only the file's own permission stops the
// run.
TEST(OkapixOutputs, AReadOnlyOutputIsKept) {
  struct Case {
    const char* name;
    const char* output;
    std::string message;
  };
  const Case cases[] = {
      {"x", "personal/x.fat", "ERROR: CANNOT WRITE THE FILE PERSONAL\\x.fat (Permission denied)"},
      {"decay", "personal/decay.bin",
       "ERROR: CANNOT WRITE THE FILE personal\\decay.bin (Permission denied)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    ChartDataDir dir;
    dir.write("personal/x.per", kPersonal);
    dir.write(c.output, "made read-only by its user");
    std::filesystem::permissions(dir.path() / c.output, std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::group_read |
                                                            std::filesystem::perms::others_read);
    std::filesystem::permissions(dir.path() / "personal", std::filesystem::perms::all);
    const std::vector<std::string> before = dir.list();
    std::optional<ProgramResult> result = okapix_as_a_user(dir, c.name);
    if (!result) GTEST_SKIP() << "no setpriv to drop root";
    EXPECT_EQ(result->status, 1);
    EXPECT_TRUE(result->output.ends_with(c.message + "\n")) << result->output;
    EXPECT_EQ(dir.read(c.output), "made read-only by its user");
    EXPECT_EQ(dir.list(), before);
  }
}

// An output that is a link to one of the run's inputs would write over it:
// the run names both and stops, every file as it was.
TEST(OkapixOutputs, AnOutputThatIsAnInputIsRefused) {
  struct Case {
    const char* name;
    const char* link;
    const char* pointed;
    std::string message;
  };
  const Case cases[] = {
      {"x", "personal/x.fat", "x.per",
       "ERROR: PERSONAL\\x.fat IS THE FILE personal\\x.per ITSELF, WHICH IT WOULD WRITE OVER"},
      {"decay", "personal/decay.bin", "decay.cmp",
       "ERROR: personal\\decay.bin IS THE FILE personal\\decay.cmp ITSELF, WHICH IT WOULD WRITE "
       "OVER"},
      {"decay", "personal/decay.bin", "../Refdata/Col2.if1",
       "ERROR: personal\\decay.bin IS THE FILE Refdata\\Col2.if1 ITSELF, WHICH IT WOULD WRITE "
       "OVER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ChartDataDir dir;
    dir.write("personal/x.per", kPersonal);
    std::filesystem::create_symlink(c.pointed, dir.path() / c.link);
    const std::vector<std::string> before = dir.list();
    ProgramResult result = okapix(dir, {c.name});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.output.ends_with(c.message + "\n")) << result.output;
    EXPECT_EQ(dir.list(), before);
    EXPECT_EQ(dir.read("personal/x.per"), kPersonal);
    EXPECT_EQ(dir.read("Refdata/Col2.if1"), example("Refdata/Col2.if1"));
  }
}

// An output that is a link is written where the link points, through links
// of links, whether or not a file is there yet: the link stays. A pipe in
// its place is no file to write an index into.
TEST(OkapixOutputs, LinksAreWrittenThroughAndPipesRefused) {
  TempDataDir reference;
  reference.write("personal/x.per", kPersonal);
  ASSERT_EQ(okapix(reference, {"x"}).status, 0);
  const std::string new_index = reference.read("personal/x.fat");
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link, where it points
    bool older;                                              // elsewhere/x.fat there before
  };
  const Case cases[] = {
      {"a link to a file", {{"personal/x.fat", "../elsewhere/x.fat"}}, true},
      {"a link that points nowhere yet", {{"personal/x.fat", "../elsewhere/x.fat"}}, false},
      {"a link to a link that points nowhere yet",
       {{"personal/x.fat", "middle.fat"}, {"personal/middle.fat", "../elsewhere/x.fat"}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataDir dir;
    dir.write("personal/x.per", kPersonal);
    dir.make_dir("elsewhere");
    if (c.older) dir.write("elsewhere/x.fat", kOldIndex);
    for (const auto& [link, pointed] : c.links) {
      std::filesystem::create_symlink(pointed, dir.path() / link);
    }
    ProgramResult result = okapix(dir, {"x"});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(dir.read("elsewhere/x.fat"), new_index);
    for (const auto& [link, pointed] : c.links) {
      EXPECT_EQ(std::filesystem::read_symlink(dir.path() / link), pointed);
    }
    EXPECT_EQ(temporaries(dir), std::vector<std::string>{});
  }

  TempDataDir dir;
  dir.write("personal/x.per", kPersonal);
  testing_support::GuardedFifo fifo(dir.path() / "personal/x.fat");
  ProgramResult result = okapix(dir, {"x"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      result.output,
      kVersion + kScanning + "ERROR: CANNOT WRITE THE FILE PERSONAL\\x.fat (Not a regular file)\n");
  EXPECT_TRUE(std::filesystem::is_fifo(dir.path() / "personal/x.fat"));
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"personal", "personal/x.fat", "personal/x.per"}));
}

// Inputs that are no regular files are refused at once: a named pipe would
// keep the run waiting for a writer, /dev/zero keep it scanning for ever.
// The pipes have a writer held ready and the runs a processor time limit,
// so that a run that reads them all the same ends and fails the test.
TEST(OkapixOpenFailures, InputsThatAreNoRegularFilesAreRefusedAtOnce) {
  const std::string old_chart = "an older chart";
  struct Case {
    const char* what;
    const char* name;
    const char* pipe;       // made a named pipe
    const char* zero_link;  // made a link to /dev/zero
    std::string before;     // what the run prints before the message
    std::string last_line;
  };
  const std::string header_pass = "\nPlease wait, Testing File...\n\nCreating .BIN File ...\n";
  const Case cases[] = {
      {"personal file a pipe", "x", "personal/x.per", nullptr, "",
       "ERROR: CANNOT READ THE FILE personal\\x.per (Not a regular file)"},
      {"personal file /dev/zero", "x", nullptr, "personal/x.per", "",
       "ERROR: CANNOT READ THE FILE personal\\x.per (Not a regular file)"},
      {"chart source a pipe", "decay", "personal/decay.cmp", nullptr, "",
       "ERROR: CANNOT READ THE FILE personal\\decay.cmp (Not a regular file)"},
      {"Col2.if1 /dev/zero", "decay", nullptr, "Refdata/Col2.if1", "",
       "ERROR: CANNOT READ THE FILE Refdata\\Col2.if1 (Not a regular file)"},
      {"Check.if1 a pipe, read after the temporary is made", "decay", "Refdata/Check.if1", nullptr,
       header_pass, "ERROR: CANNOT READ THE FILE Refdata\\Check.if1 (Not a regular file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChartDataDir dir;
    dir.write("personal/x.fat", kOldIndex);
    dir.write("personal/decay.bin", old_chart);
    std::optional<testing_support::GuardedFifo> fifo;
    testing_support::place_non_files(dir.path(), c.pipe, c.zero_link, fifo);
    const std::vector<std::string> before = dir.list();
    ProgramResult result = okapix_under(dir, "ulimit -t 20", c.name);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, kVersion + c.before + c.last_line + "\n");
    EXPECT_EQ(dir.read("personal/x.fat"), kOldIndex);
    EXPECT_EQ(dir.read("personal/decay.bin"), old_chart);
    EXPECT_EQ(dir.list(), before);
  }
}

TEST(OkapixLimits, EntriesPastTwoGibibytesAreRefused) {
  // The entry header of A = 2 starts at the given byte, behind a hole of
  // zero bytes (a sparse file: nothing of it is written to the disk).
  struct Case {
    std::int64_t offset;
    int status;
    std::string last_line;
  };
  const Case cases[] = {
      {2147483647, 0, "SCANNING FINISHED"},
      {2147483648, 1,
       "ERROR: personal\\x.per HAS AN ENTRY AT BYTE 2147483648, PAST THE 2147483647 THAT A .FAT "
       "FILE CAN ADDRESS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    TempDataDir dir;
    dir.write("personal/x.per", "$(1 H)\r\n");
    dir.write("personal/x.fat", kOldIndex);
    std::filesystem::resize_file(dir.path() / "personal/x.per", c.offset - 1);
    {
      std::ofstream append(dir.path() / "personal/x.per", std::ios::binary | std::ios::app);
      append << "\n$(2 He)\r\n";
    }
    ProgramResult result = okapix(dir, {"x"});
    EXPECT_EQ(result.status, c.status);
    EXPECT_TRUE(result.output.ends_with(c.last_line + "\n")) << result.output;
    std::string fat = dir.read("personal/x.fat");
    if (c.status == 0) {
      ASSERT_EQ(fat.size(), 1207u);
      EXPECT_EQ(fat.substr(11, 4), std::string("\xff\xff\xff\x7f", 4)) << "POS of A = 2";
    } else {
      EXPECT_EQ(fat, kOldIndex);
    }
    EXPECT_EQ(temporaries(dir), std::vector<std::string>{});
  }
}

TEST(OkapixPlaces, TheIndexGoesBesideItsPersonalFile) {
  TempDataDir dir;
  dir.write("personal/x.per", kPersonal);
  dir.write("Personal/keep", "");
  dir.write("PERSONAL/keep", "");
  ASSERT_EQ(okapix(dir, {"x"}).status, 0);
  EXPECT_EQ(dir.list(),
            (std::vector<std::string>{"PERSONAL", "PERSONAL/keep", "Personal", "Personal/keep",
                                      "personal", "personal/x.fat", "personal/x.per"}));
}

TEST(OkapixStandardOutput, AnOutputThatCannotBeWrittenFailsTheRun) {
  TempDataDir reference;
  reference.write("personal/x.per", kPersonal);
  ASSERT_EQ(okapix(reference, {"x"}).status, 0);
  for (const auto& c : testing_support::unwritable_outputs()) {
    SCOPED_TRACE(c.name);
    TempDataDir dir;
    dir.write("personal/x.per", kPersonal);
    int output_fd = c.open();
    int pid = testing_support::start_program(OKAPIX_BINARY, {"x"}, dir.path(), output_fd);
    if (output_fd >= 0) close(output_fd);
    EXPECT_EQ(testing_support::wait_program(pid), 1);
    // The job itself was done, and nothing of the messages went into it.
    EXPECT_EQ(dir.read("personal/x.fat"), reference.read("personal/x.fat"));
    EXPECT_EQ(dir.list(),
              (std::vector<std::string>{"personal", "personal/x.fat", "personal/x.per"}));
  }
}

}  // namespace
