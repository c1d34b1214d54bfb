// Helpers for tests that run the built programs for real: a temporary host
// data directory with real files, and a way to run a binary in it and take
// its standard output and exit status.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A fresh directory below the system's temporary directory, removed with all
// it holds when the object goes.
class TempDataDir {
 public:
  TempDataDir();
  ~TempDataDir();
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes bytes to the file at the relative path (slash notation), making
  // its directories.
  void write(const std::string& relative, std::string_view bytes) const;
  void make_dir(const std::string& relative) const;
  // The file's bytes; fails the test when it cannot be read.
  std::string read(const std::string& relative) const;
  bool exists(const std::string& relative) const;
  // Names of all entries below the directory (relative, slash notation,
  // sorted), to check that no temporary file was left behind.
  std::vector<std::string> list() const;

 private:
  std::filesystem::path path_;
};

struct ProgramResult {
  std::string output;  // standard output (and standard error, if merged)
  int status = -1;     // exit status; -1 when the program did not exit
};

// The program that stands for the built one: the path in the environment
// variable named after it (OKAPIX_BINARY for .../OKAPIX, CHARTVIEW_BINARY for
// .../chartview) when that is set, so that the same tests run another build
// of it, e.g. a script that runs the Windows build under wine; else built.
std::filesystem::path program_to_run(const std::filesystem::path& built);

// Runs program (or what stands for it, see program_to_run) with arguments in
// directory, feeding stdin_bytes to its standard input, and waits for it.
ProgramResult run_program(const std::filesystem::path& program,
                          const std::vector<std::string>& arguments,
                          const std::filesystem::path& directory, std::string_view stdin_bytes = {},
                          bool merge_stderr = false);

// Starts program (or what stands for it, see program_to_run) with arguments
// in directory, standard input on the null device, standard output on
// output_fd (-1: closed) and standard error inherited, every signal at its
// default action and none blocked, whatever this process does with them.
// Returns the process number.
int start_program(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::filesystem::path& directory, int output_fd);
// Waits for a started program: its exit status, or 128 + the signal that
// ended it.
int wait_program(int pid);

// A started program (see start_program) that is ended with SIGKILL and
// waited for when the object goes, unless wait() has been called: a test
// that fails half-way leaves nothing running.
class RunningProgram {
 public:
  RunningProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& directory, int output_fd);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  int pid() const { return pid_; }
  // Waits for the program to end: its exit status, or 128 + the signal.
  int wait();

 private:
  int pid_ = -1;
};

// Everything that can be read from descriptor until its writers have all
// closed it; closes it.
std::string read_to_end(int descriptor);

// Waits until condition holds, looking again every millisecond. A test
// waits so for a moment it can see (a file there, a pipe full, a process
// blocked), never for a time. Gives false only when the condition still
// does not hold after five minutes: a bound on a test that would otherwise
// hang, far beyond any slow machine, not a measure of speed.
bool eventually(const std::function<bool()>& condition);

// Standard outputs that cannot be written, for start_program.
struct UnwritableOutput {
  const char* name;
  int (*open)();  // a descriptor to hand over and close, or -1 for none
};
std::vector<UnwritableOutput> unwritable_outputs();

// The bytes of a file given by an absolute path or relative to the tree.
std::string read_file(const std::filesystem::path& path);

// The output of a run cut before its last line (before keeps the line feed
// of the line ahead of it; line is without its own). OKAPIX ends a run at a
// line that breaks a rule with the DOS program's message and then one line
// that says why: tests of the message and its line number take the two
// apart.
struct LastLine {
  std::string before;
  std::string line;
};
LastLine split_last_line(std::string_view output);

}  // namespace testing_support
