// A part of an open file mapped into memory for reading, so that a reader
// takes the file's bytes where the system keeps them, without copying them
// out (File::map in file.h makes one).
//
// The part is read in windows, one after the other: each window that a
// reader takes passes the file's gate like a read (so the fault tests reach
// it, and a stop signal ends it), and the windows behind the reader are
// given back to the system, so that only the windows in hand count in the
// process's resident memory, whatever the part's size.
//
// A file cut short while a part of it is mapped does not end the process:
// the bytes that it no longer has read as zero bytes, and cut_short() says
// so, for the reader to report that the file changed while it was read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dosfs/status.h"

namespace dosfs {

class File;

class MappedPart {
 public:
  MappedPart() = default;  // nothing mapped
  MappedPart(MappedPart&& other) noexcept;
  MappedPart& operator=(MappedPart&& other) noexcept;
  MappedPart(const MappedPart&) = delete;
  MappedPart& operator=(const MappedPart&) = delete;
  ~MappedPart();

  bool mapped() const { return mapping_ != nullptr; }
  // The part is the file's bytes [begin(), end()); at(offset) is byte
  // offset of the file, begin() <= offset < end().
  std::int64_t begin() const { return begin_; }
  std::int64_t end() const { return end_; }
  const char* at(std::int64_t offset) const { return mapping_ + (offset - mapping_offset_); }

  // Takes the window [offset, offset + size) of the part for reading: one
  // operation of the file's gate, which may fail it.
  Status take_window(std::int64_t offset, std::size_t size);
  // Gives the part's bytes before offset back to the system: they leave the
  // resident memory (the system keeps the file's pages as it does for any
  // read).
  void release_before(std::int64_t offset);
  // True when the file turned out shorter than the part while it was read:
  // the bytes it no longer had read as zero bytes.
  bool cut_short() const;

 private:
  friend class File;

  const File* file_ = nullptr;
  const char* mapping_ = nullptr;
  std::size_t mapping_size_ = 0;
  std::int64_t mapping_offset_ = 0;  // of mapping_[0] in the file
  std::int64_t begin_ = 0;
  std::int64_t end_ = 0;
  std::int64_t released_ = 0;  // the bytes before it are given back
  int guard_ = -1;             // the guard against a file cut short (platform.h)
};

}  // namespace dosfs
