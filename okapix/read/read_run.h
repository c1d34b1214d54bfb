// What the reading layer hands a job: runs of whole reads (read_rule.h), one
// after the other, from a block of a stream (block_reader.h), a window of a
// mapped file (mapped_reader.h) or a piece of a file read over threads
// (file_pieces.h). The job cuts a run into its reads (read_cutter.h) or walks
// many of its lines at once (line_walk.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace okapix {

// Reads that follow each other in the source, whole: the run begins where a
// read begins and ends where one ends.
struct ReadRun {
  const char* data = nullptr;  // valid until the next call on what gave it
  std::size_t size = 0;
  std::int64_t offset = 0;  // position of data[0] in the source
};

// The runs of some bytes of a source, in the order of the source.
class RunStream {
 public:
  // The next run; false at the end, or where the bytes could not be read
  // (whoever made the stream tells which).
  virtual bool next_run(ReadRun& run) = 0;

 protected:
  ~RunStream() = default;
};

}  // namespace okapix
