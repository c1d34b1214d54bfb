/*
 * Gives tests a throwaway directory, small file and output helpers, and two ways to run a program
 * as a child process. run_program feeds the child's input, gathers its output and returns once it
 * has ended, while start_program returns at once with a process id for wait_program, or for
 * RunningProgram, which kills a child nobody waited for. Both let an environment variable replace
 * the program and build the argument vector before forking. Failed setup is mostly reported as a
 * test failure rather than thrown.
 */
#include "test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace testing_support {

TempDataDir::TempDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "companions-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so it gets a writable copy that ends in
  // a null byte.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    ADD_FAILURE() << "cannot create a temporary directory";
  }
  path_ = buffer.data();
}

TempDataDir::~TempDataDir() {
  std::error_code ec;
  // Make read-only directories made by tests removable again.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // An entry gets its owner bits before the increment descends into it, so a directory that had
    // been closed to its owner can still be walked. The error_code overloads keep the destructor
    // from throwing.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(path_, ec);
}

void TempDataDir::write(const std::string& relative, std::string_view bytes) const {
  std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << file;
}

void TempDataDir::make_dir(const std::string& relative) const {
  std::filesystem::create_directories(path_ / relative);
}

std::string TempDataDir::read(const std::string& relative) const {
  return read_file(path_ / relative);
}

bool TempDataDir::exists(const std::string& relative) const {
  std::error_code ec;
  return std::filesystem::exists(path_ / relative, ec);
}

// Directories are listed as well as files, relative to the root. Sorting is needed because
// directory iteration has no set order.
std::vector<std::string> TempDataDir::list() const {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    names.push_back(it->path().lexically_relative(path_).generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// An unreadable file fails the test but still returns an empty string, the same value as an empty
// file gives.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Drops at most one closing line feed, then cuts after the last one left: "a\nb\n" gives "a\n" and
// "b", while "a\n\n" gives "a\n" and an empty last line.
LastLine split_last_line(std::string_view output) {
  if (output.ends_with('\n')) output.remove_suffix(1);
  const std::size_t start = output.rfind('\n') + 1;  // 0 where there is one line
  return {std::string(output.substr(0, start)), std::string(output.substr(start))};
}

namespace {

// The argument vector of execv for program and its arguments.
struct CommandLine {
  CommandLine(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    storage.push_back(program.string());
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    // Pointers are taken only once storage is complete, since growing the vector could move the
    // strings they point into. For the same reason storage must stay unchanged while argv is in
    // use.
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
  }
  std::vector<std::string> storage;
  std::vector<char*> argv;
};

}  // namespace

// Only a to z are raised and other characters stay: a program file named walk_tool is looked up as
// WALK_TOOL_BINARY. An unset or empty variable means the built program.
std::filesystem::path program_to_run(const std::filesystem::path& built) {
  std::string variable = built.stem().string();
  for (char& c : variable) {
    c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  variable += "_BINARY";
  const char* other = std::getenv(variable.c_str());
  return other != nullptr && *other != '\0' ? std::filesystem::path(other) : built;
}

ProgramResult run_program(const std::filesystem::path& built_program,
                          const std::vector<std::string>& arguments,
                          const std::filesystem::path& directory, std::string_view stdin_bytes,
                          bool merge_stderr) {
  ProgramResult result;
  const std::filesystem::path program = program_to_run(built_program);
  // Made before the fork: a child of a process with other threads may not
  // allocate (another thread may have held the allocator's lock at the fork).
  CommandLine command(program, arguments);
  int out_pipe[2];
  int in_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(in_pipe) != 0) {
    ADD_FAILURE() << "pipe failed";
    return result;
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    if (merge_stderr) dup2(out_pipe[1], 2);
    close(in_pipe[0]);
    // The child must drop its own copy of the writing end, or its standard input would never reach
    // end of file.
    close(in_pipe[1]);
    close(out_pipe[0]);
    close(out_pipe[1]);
    // The directory changes first, so a relative program path is resolved from there. _exit skips
    // the exit handlers and stdio buffers copied from the test process.
    if (chdir(directory.c_str()) != 0) _exit(126);
    execv(program.c_str(), command.argv.data());
    _exit(127);
  }
  close(in_pipe[0]);
  // While the parent held this writing end, the read below would never return 0.
  close(out_pipe[1]);
  // Feed standard input while reading the output, so neither pipe can fill.
  signal(SIGPIPE, SIG_IGN);
  std::size_t fed = 0;
  if (stdin_bytes.empty()) {
    close(in_pipe[1]);
    in_pipe[1] = -1;
  }
  char buffer[65536];
  while (true) {
    if (in_pipe[1] >= 0 && fed < stdin_bytes.size()) {
      ssize_t n = write(in_pipe[1], stdin_bytes.data() + fed, stdin_bytes.size() - fed);
      if (n > 0) fed += static_cast<std::size_t>(n);
      // A program that ends without reading its input makes the write fail; feeding stops there,
      // but its output is still collected.
      if (n < 0 || fed == stdin_bytes.size()) {
        close(in_pipe[1]);
        in_pipe[1] = -1;
      }
    }
    ssize_t n = read(out_pipe[0], buffer, sizeof buffer);
    if (n > 0) {
      result.output.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      break;
    }
  }
  if (in_pipe[1] >= 0) close(in_pipe[1]);
  close(out_pipe[0]);
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);
  // Death by signal leaves status at its initial value, unlike wait_program, which turns it into a
  // number.
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  return result;
}

int start_program(const std::filesystem::path& built_program,
                  const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                  int output_fd) {
  const std::filesystem::path program = program_to_run(built_program);
  CommandLine command(program, arguments);  // made before the fork
  pid_t pid = fork();
  if (pid == 0) {
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
      // Ignored signals and the blocked mask survive execv, so both are reset here; otherwise the
      // program would inherit the test's settings.
      signal(signal_number, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, 0);
    if (output_fd >= 0) {
      dup2(output_fd, 1);
    } else {
      // A negative output_fd starts the program with no standard output at all.
      close(1);
    }
    // Nothing but the standard streams goes to the program.
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    if (chdir(directory.c_str()) != 0) _exit(126);
    execv(program.c_str(), command.argv.data());
    _exit(127);
  }
  return pid;
}

int wait_program(int pid) {
  int wait_status = 0;
  while (waitpid(pid, &wait_status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  // Follows the shell's convention: a child killed by SIGKILL, signal 9, gives 137.
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

RunningProgram::RunningProgram(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments,
                               const std::filesystem::path& directory, int output_fd)
    : pid_(start_program(program, arguments, directory, output_fd)) {}

RunningProgram::~RunningProgram() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    wait_program(pid_);
  }
}

int RunningProgram::wait() {
  int status = wait_program(pid_);
  // Once reaped, the id may be reused by another process, so it is forgotten before the destructor
  // could kill it.
  pid_ = -1;
  return status;
}

// Takes over the descriptor and closes it. On a pipe, the end comes only when every writing end is
// closed, the caller's own included.
std::string read_to_end(int descriptor) {
  std::string bytes;
  char buffer[65536];
  for (ssize_t n; (n = read(descriptor, buffer, sizeof buffer)) != 0;) {
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
    } else if (errno != EINTR) {
      break;
    }
  }
  close(descriptor);
  return bytes;
}

// The condition is tested at least once, and the deadline is checked only between calls, so a
// condition that blocks is not cut short.
bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::vector<UnwritableOutput> unwritable_outputs() {
  return {
      {"/dev/full", [] { return open("/dev/full", O_WRONLY); }},
      {"closed", [] { return -1; }},
      {"read-only", [] { return open("/dev/null", O_RDONLY); }},
  };
}

}  // namespace testing_support
