// Reading a mapped part of a file (dosfs/mapped_part.h) as runs of whole
// reads (read_run.h), as a BlockReader hands them out (block_reader.h), but
// where the system keeps the file's bytes, without copying them: a window at
// a time, each cut where its last read ends, and each window given back to
// the system once the next is taken, so that the reader holds about one
// window of resident memory whatever the part's size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dosfs/mapped_part.h"
#include "okapix/read/read_run.h"

namespace okapix {

class MappedReader final : public RunStream {
 public:
  // REQUIRES: part outlives the reader and begins where a read does;
  // 0 < max_bytes < window_bytes.
  MappedReader(dosfs::MappedPart& part, std::size_t max_bytes, std::size_t window_bytes);

  // The reads of the next window, whole; false at the end of the part or
  // when its window could not be taken (error() says why).
  bool next_run(ReadRun& run) override;
  // errno of a window that could not be taken, 0 when none failed.
  int error() const { return error_; }

 private:
  dosfs::MappedPart& part_;
  std::size_t max_bytes_;
  std::size_t window_bytes_;
  std::int64_t next_;  // where the next run begins
  int error_ = 0;
};

}  // namespace okapix
