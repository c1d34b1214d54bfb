// Files of the DOS programs: binary streams opened by DOS path below a root
// directory, with every operation countable and, for tests, failable.
//
// Every open, read (from the position or at an offset), write, seek, tell,
// identity query, sync, close, rename, remove and map of a part passes the
// file system's gate (fault_plan.h), which counts it and can make it fail;
// so do the windows of a mapped part (mapped_part.h), the steps of an output
// made whole or not at all (replace_file.h) and those of a record file
// (record_file.h).
//
// Every operation that can fail gives a Status (status.h); those that give a
// value instead (read, tell, size, identity, open) keep the status of the
// file's last failure in File::status(). read_at, which threads may call at
// once, gives its status with its bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dosfs/fault_plan.h"
#include "dosfs/mapped_part.h"
#include "dosfs/status.h"

namespace dosfs {

// A moment of a file's life, to the nanosecond where the system keeps it.
struct FileTime {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  auto operator<=>(const FileTime&) const = default;
};

// What tells one state of an open file from another: which file it is (its
// device and inode, or what the system has in their place), its size and
// its times. The file changed when any of them differs.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  FileTime modified;     // its bytes last written
  FileTime changed;      // its bytes or its entry last changed
  bool regular = false;  // a plain file: no device, pipe or directory
  bool operator==(const FileIdentity&) const = default;
};

// What File::read_at gives: the bytes read, and why fewer than asked when a
// failure stopped the read (ok at the end of the file).
struct ReadAt {
  std::size_t size = 0;
  Status status;
};

enum class OpenMode {
  kRead,       // "rb": must exist
  kWrite,      // "wb": created or emptied
  kAppend,     // "ab": created if missing, writes go to the end
  kUpdate,     // "r+b": must exist, read and write
  kCreateNew,  // "wbx": created, fails if it exists (temporary files)
};

// An open binary stream. Move-only; the destructor closes it silently, so
// every early end of a run still releases its files.
class File {
 public:
  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  bool is_open() const { return stream_ != nullptr; }
  // The last failed operation on this file (ok when none failed); for a file
  // that did not open, why.
  const Status& status() const { return status_; }
  // Reads up to size bytes; returns how many were read. Fewer than size
  // means the end of the file or an error: tell them apart with status().
  std::size_t read(void* data, std::size_t size);
  // Maps the file's bytes [begin, end) into part for reading (mapped_part.h):
  // one operation of the gate. ENOSYS where the system maps no files, ENODEV
  // where it does not map this one: the file is then read instead. Changes
  // nothing in the File, so that threads may map parts of one file at once.
  Status map(std::int64_t begin, std::int64_t end, MappedPart& part) const;
  // Reads up to size bytes from offset on, apart from the position that
  // read() goes on from; fewer than size only at the end of the file or on
  // a failure. It changes nothing in the File, so that threads may read
  // parts of one file at once. Where the system moves the position with it
  // (Windows), read() and tell() need a seek() after it.
  ReadAt read_at(void* data, std::size_t size, std::int64_t offset) const;
  // True where reads at offsets by several threads at once run side by side
  // (POSIX); false where the system takes them one at a time (Windows, for a
  // file not opened for overlapped I/O), so that threads cannot pay.
  static bool reads_in_parallel();
  // The file's identity now, or nullopt with the failure in status().
  std::optional<FileIdentity> identity();
  // Writes all size bytes or fails.
  Status write(const void* data, std::size_t size);
  Status write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
  Status seek(std::int64_t offset, int whence = SEEK_SET);
  Status rewind() { return seek(0, SEEK_SET); }
  // Current position, or -1 on failure.
  std::int64_t tell();
  // Size of the file (moves to its end and back), or -1 on failure.
  std::int64_t size();
  // Hands buffered bytes to the operating system.
  Status flush();
  // Hands buffered bytes to the operating system and waits until they are
  // on the disk.
  Status sync();
  // Closes the stream; a failure when buffered data could not be written.
  Status close();

 private:
  friend class FileSystem;
  friend class MappedPart;
  friend class ReplaceFile;
  File(std::FILE* stream, FaultPlan* faults, std::filesystem::path path)
      : stream_(stream), faults_(faults), path_(std::move(path)) {}
  // A file that did not open, and why.
  explicit File(Status failed_open) : status_(std::move(failed_open)) {}
  bool gate(Op op);
  // 0 when op may go ahead; the errno with which it fails otherwise.
  int gate_error(Op op) const;
  // Notes the failure of op with error_number; returns it.
  const Status& fail(Op op, int error_number);

  std::FILE* stream_ = nullptr;
  FaultPlan* faults_ = nullptr;
  std::filesystem::path path_;
  Status status_;
};

// The file system as the programs see it: DOS paths below a root directory.
class FileSystem {
 public:
  explicit FileSystem(std::filesystem::path root = ".") : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }
  FaultPlan& faults() { return faults_; }

  // The host path that dos_path names (see resolve_dos_path).
  std::filesystem::path resolve(std::string_view dos_path) const;
  // True when dos_path names a directory. A look for the messages that say
  // where to start a program, made once a run has failed: it passes no
  // gate, which the fault or the stop that ended the run would close to it
  // too.
  bool is_directory(std::string_view dos_path) const;
  // The root as an absolute path in its normal form, for those messages;
  // the root as given where that cannot be had.
  std::filesystem::path absolute_root() const;
  // True when the host path names an entry, a link that points nowhere
  // included. A look for messages too (whether a stopped run's output is
  // there); it passes no gate.
  static bool has_entry(const std::filesystem::path& path);
  // True when the host paths a and b, links followed, both name one file
  // that exists (the same device and inode, or what the system has in their
  // place): an output that would be written over an input. It passes no
  // gate: where the system cannot look at the output's path, the look at
  // the target that creates it (replace_file.h) fails the same way.
  static bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);
  // The host path of the file that the last component of dos_path names in
  // the directory of the host path neighbour: an output beside its input,
  // whatever letter case its directory is spelled in.
  static std::filesystem::path resolve_beside(const std::filesystem::path& neighbour,
                                              std::string_view dos_path);

  // Opens dos_path; on failure the File is closed and its status() says
  // why.
  File open(std::string_view dos_path, OpenMode mode);
  File open_native(const std::filesystem::path& path, OpenMode mode);
  Status rename(const std::filesystem::path& from, const std::filesystem::path& to);
  Status remove(const std::filesystem::path& path);

 private:
  std::filesystem::path root_;
  FaultPlan faults_;
};

}  // namespace dosfs
