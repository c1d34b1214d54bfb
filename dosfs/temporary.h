// The host side of replace-on-commit output (see ReplaceFile in file.h):
// temporary files that a run holds while it writes them, the removal of
// those that dead runs left, and durable renames.
//
// A run holds its temporary with an exclusive lock (flock) on it from just
// after creating it until it is renamed or removed. The kernel drops the lock
// when the process ends, however it ends (kill -9 included), so a temporary
// that can be locked belongs to no live run. That holds whatever process
// numbers are reused, as in a container where every run is process 1.
#pragma once

#include <filesystem>
#include <string_view>

namespace dosfs {

// The outcome of hold_temporary().
struct Hold {
  int lock_fd = -1;   // holds the lock until release_temporary(); -1: none
  bool lost = false;  // the temporary was removed before the lock was taken
  int error = 0;      // errno when the lock could not be set up
};

// Takes the lock on the freshly created temporary open on fd at path. When
// it was removed (by a removal of dead temporaries) before the lock was
// taken, the caller makes another one. Where the file system has no locks,
// the temporary is kept unlocked (and no run ever takes it for a dead one).
Hold hold_temporary(int fd, const std::filesystem::path& path);
void release_temporary(int lock_fd);

// Removes every regular file of dir whose name starts with prefix (ignoring
// letter case) and that no live run holds.
void remove_dead_temporaries(const std::filesystem::path& dir, std::string_view prefix);

// Gives the file on fd the permission bits (rwx of owner, group, others) of
// the file at target, when there is one. 0 or errno.
int copy_permissions(int fd, const std::filesystem::path& target);

// Writes the entries of directory dir (a rename in it) to the disk, where the
// system allows it; failures are not reported, the rename having been done.
void sync_directory(const std::filesystem::path& dir);

}  // namespace dosfs
