// The file layer on POSIX systems; see platform.h.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

#include "dos_path.h"
#include "platform.h"

namespace dosfs::platform {
namespace {

int errno_or_io() { return errno != 0 ? errno : EIO; }

FileTime time_of(const struct timespec& time) {
  return {static_cast<std::int64_t>(time.tv_sec), static_cast<std::int64_t>(time.tv_nsec)};
}

}  // namespace

std::FILE* open_stream(const std::filesystem::path& path, OpenMode mode) {
  const char* c_mode = "rb";
  switch (mode) {
    case OpenMode::kRead:
      c_mode = "rb";
      break;
    case OpenMode::kWrite:
      c_mode = "wb";
      break;
    case OpenMode::kAppend:
      c_mode = "ab";
      break;
    case OpenMode::kUpdate:
      c_mode = "r+b";
      break;
    case OpenMode::kCreateNew:
      c_mode = "wbx";
      break;
  }
  return std::fopen(path.c_str(), c_mode);
}

int read_at(std::FILE* stream, void* data, std::size_t size, std::int64_t offset,
            std::size_t& got) {
  const int descriptor = fileno(stream);
  got = 0;
  while (got < size) {
    errno = 0;
    ssize_t now = pread(descriptor, static_cast<char*>(data) + got, size - got,
                        static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (now < 0 && errno == EINTR) continue;
    if (now < 0) return errno_or_io();
    if (now == 0) break;  // the end of the file
    got += static_cast<std::size_t>(now);
  }
  return 0;
}

bool reads_in_parallel() { return true; }

int identify(std::FILE* stream, FileIdentity& identity) {
  struct stat status {};
  if (fstat(fileno(stream), &status) != 0) return errno_or_io();
  identity.device = static_cast<std::uint64_t>(status.st_dev);
  identity.inode = static_cast<std::uint64_t>(status.st_ino);
  identity.size = static_cast<std::int64_t>(status.st_size);
  identity.modified = time_of(status.st_mtim);
  identity.changed = time_of(status.st_ctim);
  identity.regular = S_ISREG(status.st_mode);
  return 0;
}

int replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  errno = 0;
  if (std::rename(from.c_str(), to.c_str()) != 0) return errno_or_io();
  return 0;
}

int remove_file(const std::filesystem::path& path) {
  errno = 0;
  if (std::remove(path.c_str()) != 0) return errno_or_io();
  return 0;
}

int sync_stream(std::FILE* stream) {
  errno = 0;
  if (std::fflush(stream) != 0) return errno_or_io();
  if (fsync(fileno(stream)) != 0) return errno_or_io();
  return 0;
}

void append_name(std::filesystem::path& directory, const std::string& name) { directory /= name; }

unsigned long process_id() { return static_cast<unsigned long>(getpid()); }

std::filesystem::path program_path() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

// Held temporaries.

namespace {

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when path still names the file open on fd.
bool still_named(int fd, const std::filesystem::path& path) {
  struct stat held {};
  struct stat named {};
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && same_file(held, named);
}

}  // namespace

Hold hold_temporary(std::FILE* stream, const std::filesystem::path& path) {
  Hold hold;
  hold.lock_fd = fcntl(fileno(stream), F_DUPFD_CLOEXEC, 3);
  if (hold.lock_fd < 0) {
    hold.error = errno;
    return hold;
  }
  // A remover of dead temporaries may hold the lock for a moment, between
  // our creation of the file and this lock: then it has removed the file.
  while (flock(hold.lock_fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    close(std::exchange(hold.lock_fd, -1));  // no locks here: kept unlocked
    return hold;
  }
  if (!still_named(hold.lock_fd, path)) {
    close(std::exchange(hold.lock_fd, -1));
    hold.lost = true;
  }
  return hold;
}

void release_temporary(int lock_fd) {
  if (lock_fd >= 0) close(lock_fd);
}

void remove_dead_temporaries(const std::filesystem::path& dir, std::string_view prefix) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    std::string name = path.filename().string();
    if (name.size() <= prefix.size() ||
        !equal_ignoring_case(std::string_view(name).substr(0, prefix.size()), prefix)) {
      continue;
    }
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {};
    // Only the holder of the lock removes, and only the file it has locked:
    // a newer temporary of the same name is never touched.
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        still_named(fd, path)) {
      unlink(path.c_str());
    }
    close(fd);
  }
}

int copy_permissions(std::FILE* stream, const std::filesystem::path& target) {
  struct stat old {};
  if (stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return 0;
  return fchmod(fileno(stream), old.st_mode & 0777) == 0 ? 0 : errno_or_io();
}

void sync_directory(const std::filesystem::path& dir) {
  int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Record files.

int open_for_appending(const std::filesystem::path& path, int& descriptor) {
  do {
    errno = 0;
    descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor < 0 ? errno_or_io() : 0;
}

int lock_file(int descriptor) {
  while (flock(descriptor, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    // A file system that keeps no such locks: the records go in unlocked.
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return 0;
    return errno_or_io();
  }
  return 0;
}

void unlock_file(int descriptor) { flock(descriptor, LOCK_UN); }

std::int64_t file_size(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return -1;
  return static_cast<std::int64_t>(status.st_size);
}

bool is_regular_file(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

int cut_to(int descriptor, std::int64_t size) {
  errno = 0;
  return ftruncate(descriptor, static_cast<off_t>(size)) == 0 ? 0 : errno_or_io();
}

int write_all(int descriptor, const void* data, std::size_t size, std::size_t& written) {
  const char* bytes = static_cast<const char*>(data);
  written = 0;
  while (written < size) {
    errno = 0;
    ssize_t got = write(descriptor, bytes + written, size - written);
    if (got > 0) {
      written += static_cast<std::size_t>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return got == 0 ? EIO : errno_or_io();
    }
  }
  return 0;
}

int close_descriptor(int descriptor) {
  errno = 0;
  return close(descriptor) == 0 ? 0 : errno_or_io();
}

// Signals and standard streams.

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};
struct sigaction g_saved[std::size(kStopSignals) + std::size(kIgnoredSignals)];

}  // namespace

void catch_stop_signals(void (*note)(int)) {
  std::size_t i = 0;
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read or write waiting on a pipe or terminal returns at
  // once with EINTR.
  action.sa_handler = note;
  for (int signal_number : kStopSignals) {
    sigaction(signal_number, nullptr, &g_saved[i]);
    // A signal that our parent ignores (SIGINT of a background job) stays so.
    if (g_saved[i].sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);
    ++i;
  }
  action.sa_handler = SIG_IGN;
  for (int signal_number : kIgnoredSignals) sigaction(signal_number, &action, &g_saved[i++]);
}

void restore_signals() {
  std::size_t i = 0;
  for (int signal_number : kStopSignals) sigaction(signal_number, &g_saved[i++], nullptr);
  for (int signal_number : kIgnoredSignals) sigaction(signal_number, &g_saved[i++], nullptr);
}

bool reserve_standard_streams() {
  bool output_open = true;
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    if (fd == 1) output_open = false;
    // open() returns the lowest free descriptor: this one.
    int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd >= 0 && null_fd != fd) close(null_fd);
  }
  return output_open;
}

}  // namespace dosfs::platform
