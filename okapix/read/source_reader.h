// A source read in passes from its start, as the chart source is: a pass
// reads blocks of the source's stream and hands out runs of whole reads
// (block_reader.h); the rest of a pass may instead be read in pieces over
// threads, where the source is a file large enough for them to pay
// (file_pieces.h). At the end the reader tells whether the source stayed
// what it was when the reader was made: the same file in the same state
// (its identity: device and inode, size, times), every pass's bytes those
// of the first where both read (watched_bytes.h), and as many bytes read to
// the end as the file's size said.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "okapix/read/block_reader.h"
#include "okapix/read/read_plan.h"
#include "okapix/read/source.h"
#include "okapix/read/watched_bytes.h"

namespace okapix {

class SourceReader {
 public:
  // REQUIRES: source stands at its start, can go back to it, and outlives
  // the reader; 0 < max_read (the longest read, read_rule.h) and
  // 2 * max_read + 8 KiB <= 64 KiB, the block of a pass.
  // Notes the state of the source's file, where it has one: a failure to
  // tell it is in error(), and the reader then reads nothing.
  SourceReader(Source& source, std::size_t max_read);
  SourceReader(const SourceReader&) = delete;
  SourceReader& operator=(const SourceReader&) = delete;

  // Back to the start of the source, for a pass; false when it cannot go
  // back (error()).
  bool rewind();
  // The next run of the pass; false at the end of the source, or when a
  // read failed (error()).
  bool next_run(ReadRun& run) { return start_error_ == 0 && runs_.next_run(run); }
  // errno of the failure that ended a pass, 0 when none did.
  int error() const { return start_error_ != 0 ? start_error_ : runs_.error(); }

  // Reads the rest of the source, from begin (where the pass stands: the
  // start of its next read) to its end, in pieces over threads as plan
  // says, handing the runs of each piece to work, and gives how that
  // reading ended; or gives nullopt, having read nothing, where the rest is
  // not read so (the source is no file that can be read in pieces, or the
  // rest is too small for threads to pay): the pass then goes on through
  // next_run().
  std::optional<ReadResult> read_rest_in_pieces(std::int64_t begin, const ReadPlan& plan,
                                                PieceWork& work);

  // Once the last pass is done: ReadEnd::kWhole when the source is still
  // what it was (above; bytes that are no file's are held to nothing but
  // their passes), kChanged when it is not, kFailed when its state cannot
  // be told.
  ReadResult finish();

 private:
  Source& source_;
  std::size_t max_read_;
  WatchedBytes watched_;
  BlockReader runs_;
  int start_error_ = 0;
  // Where the rest was read in pieces: from which position, and how many
  // bytes the pieces read; -1 where it was read through the passes.
  std::int64_t pieces_begin_ = 0;
  std::int64_t pieces_read_ = -1;
};

}  // namespace okapix
