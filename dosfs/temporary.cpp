// Held temporaries and durable renames; see temporary.h.
#include "dosfs/temporary.h"

#include <cerrno>
#include <string>
#include <utility>

#include "dosfs/dos_path.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dosfs {

#if defined(_WIN32)

Hold hold_temporary(int, const std::filesystem::path&) { return {}; }
void release_temporary(int) {}
void remove_dead_temporaries(const std::filesystem::path&, std::string_view) {}
int copy_permissions(int, const std::filesystem::path&) { return 0; }
void sync_directory(const std::filesystem::path&) {}

#else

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

Hold hold_temporary(int fd, const std::filesystem::path& path) {
  Hold hold;
  hold.lock_fd = fcntl(fd, F_DUPFD_CLOEXEC, 3);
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

int copy_permissions(int fd, const std::filesystem::path& target) {
  struct stat old {};
  if (stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return 0;
  return fchmod(fd, old.st_mode & 0777) == 0 ? 0 : errno;
}

void sync_directory(const std::filesystem::path& dir) {
  int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

#endif

}  // namespace dosfs
