// Reading a file in large blocks, as the DOS program's C library did, for
// OKAPIX's line reads (read_rule.h).
//
// The reader hands out runs of whole reads (next_run()): all the unread
// reads that its block holds whole. The caller cuts a run into reads with
// read_size() or measure_read() (read_rule.h), in batches with a ReadCutter
// (read_cutter.h), or walks many of its lines at a time with walk_lines()
// (line_walk.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "dosfs/file.h"
#include "okapix/read/byte_source.h"

namespace okapix {

// Reads that follow each other in the file, whole: the run begins where a
// read begins and ends where one ends.
struct ReadRun {
  const char* data = nullptr;  // valid until the next call on the reader
  std::size_t size = 0;
  std::int64_t offset = 0;  // position of data[0] in the file
};

class BlockReader {
 public:
  // REQUIRES: source (or file) outlives the reader; 0 < max_bytes and
  // 2 * max_bytes + 8 KiB <= block_bytes. origin is the position in the file
  // of the source's first byte.
  BlockReader(ByteSource& source, std::size_t max_bytes, std::size_t block_bytes = 1 << 16,
              std::int64_t origin = 0);
  BlockReader(dosfs::File& file, std::size_t max_bytes, std::size_t block_bytes = 1 << 16);
  BlockReader(const BlockReader&) = delete;  // source_ may point into the reader
  BlockReader& operator=(const BlockReader&) = delete;

  // All the unread reads that the block can hold whole, at once; false when
  // there is none left (error() tells whether the source failed).
  bool next_run(ReadRun& run);
  // Back to the start of the source; false when it cannot go back.
  bool rewind();
  // errno of a failed read or rewind, 0 when none failed.
  int error() const { return error_; }

 private:
  void refill();

  FileBytes file_bytes_;  // the source when the reader reads a file
  ByteSource* source_;
  std::size_t max_bytes_;
  std::size_t block_bytes_;
  static constexpr std::size_t kAlignment = 64;
  static constexpr std::size_t kPage = 4096;

  std::unique_ptr<char[]> storage_;  // not cleared: only bytes read are looked at
  char* block_;                      // block_bytes_ bytes in storage_
  std::size_t begin_ = 0;            // first unread byte in block_
  std::size_t end_ = 0;              // end of the valid bytes in block_
  std::int64_t origin_;
  std::int64_t block_offset_;  // position of block_[0] in the file
  bool at_end_ = false;
  int error_ = 0;
};

}  // namespace okapix
