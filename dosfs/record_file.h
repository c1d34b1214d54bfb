// A file of fixed-size records that several programs may add to at the same
// time, such as the cursor file of two editors started on one data
// directory.
//
// Every record goes to the end of the file as the file is at that moment
// (the descriptor is opened for appending), never to an offset this program
// remembers, so no record of another program is overwritten. Each write
// holds an exclusive advisory lock on the file: the size before the write is
// then exactly where the record begins, and a write that fails half-way
// (disk full, file size limit) is cut back to that size, which removes its
// own partial record and nothing else. Emptying the file on open is done
// under the same lock, once.
//
// The records go to the file that the path names at each write: when the
// file was removed, or moved away and another put in its place (a backup
// moved back), the path is opened again, a missing file made anew as at
// the start, and the record goes there. A file whose size is then (or ever)
// no whole number of records gets none: the write fails with
// kNotWholeRecords, so that no record stands off its place unsaid.
//
// Opens, locks, the looks at the file (whether the path still names it, its
// size), writes, cuts and closes pass the FaultPlan gate of the FileSystem,
// like every other file operation. Two steps pass beside it: the release
// of the lock, which the close would make anyway, and the cut of a partial
// record that a failed write left, which is made again without the gate
// when the gate fails it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "file.h"

namespace dosfs {

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  // Opens dos_path for adding records, creating it if it is missing; with
  // empty_first an existing file is emptied.
  Status open(FileSystem& fs, std::string_view dos_path, bool empty_first);
  bool is_open() const { return descriptor_ >= 0; }

  // Adds the size bytes, one record, at the end of the file that the path
  // names now, whole or not at all; on failure the file is as it was before
  // the call (as far as the operating system lets the partial bytes be cut
  // off again).
  Status append(const void* data, std::size_t size);

  // Closes the file.
  Status close();

 private:
  // 0, or the errno with which the gate fails op.
  int gate(Op op) const;
  // Waits for the lock on the file, through the gate.
  Status lock() const;
  // With the lock held: when the path no longer names the open file, opens
  // and locks the file it names instead (made anew where there is none).
  Status follow_path();

  int descriptor_ = -1;
  std::filesystem::path path_;
  FaultPlan* faults_ = nullptr;
};

}  // namespace dosfs
