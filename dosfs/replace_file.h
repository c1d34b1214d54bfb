// An output file that appears complete or not at all: bytes go to a fresh
// temporary file beside the target, and commit() renames it over the target.
// Until then an older file of the target's name stays as it was; a
// ReplaceFile destroyed without a successful commit removes its temporary.
//
// The replace is durable: the data reaches the disk before the rename and
// the directory entry after it, so that a power cut leaves the older file or
// the new one. The new file keeps the permission bits of the one it
// replaces, and one that this process may not write (read-only for us) is
// not replaced: create() fails with EACCES. A target that is a symbolic
// link is written where it points, through any number of links, also where
// no file is there yet. Creating a temporary first removes those that dead
// runs left for the same target (temporary_files.h says which those are);
// those of live runs stay.
//
// Each step passes the file system's gate (fault_plan.h): the look at the
// target (its links, what stands there, whether it may be written: one
// operation), the creation of the temporary, its lock, its writes, the
// permission bits, the sync, the close, the rename and the removal. Three
// pass beside it: the clean-up of the temporaries of dead runs, which a
// failure leaves as they were; the sync of the directory after the rename,
// when the output is in place; and a removal of the temporary that the gate
// failed, made again without it, so that no fault leaves one behind.
#pragma once

#include <filesystem>
#include <string_view>

#include "dosfs/file.h"
#include "dosfs/status.h"

namespace dosfs {

class ReplaceFile {
 public:
  ReplaceFile() = default;
  ReplaceFile(ReplaceFile&& other) noexcept;
  ReplaceFile& operator=(ReplaceFile&& other) noexcept;
  ReplaceFile(const ReplaceFile&) = delete;
  ReplaceFile& operator=(const ReplaceFile&) = delete;
  ~ReplaceFile();

  // Creates the temporary for the target dos_path.
  Status create(FileSystem& fs, std::string_view dos_path);
  // The same for a target given as a host path.
  Status create_at(FileSystem& fs, const std::filesystem::path& target);
  // The same for a host path (relative ones below fs.root()).
  Status create_native(FileSystem& fs, const std::filesystem::path& path);
  File& file() { return file_; }
  const std::filesystem::path& target() const { return target_; }
  // Closes the temporary and renames it over the target. On failure the
  // temporary is removed and the target left as it was. A program commits
  // its output last: from the rename on, stop signals are held back until
  // the program ends (hold_stop_signals in stop_signals.h).
  Status commit();
  // Removes the temporary (if any); the target stays as it was.
  void discard();

 private:
  FileSystem* fs_ = nullptr;
  File file_;
  std::filesystem::path temp_;
  std::filesystem::path target_;
  int lock_fd_ = -1;  // holds the lock on the temporary (platform.h)
};

}  // namespace dosfs
