// Cutting a run of whole reads (read_run.h) into its reads, in batches.
//
// A ReadCutter gives the reads of a run one after the other, as
// measure_read() (okapix/text/read_rule.h) cuts them, but finds them a batch at a time:
// the line feeds of the next 2 KiB are found 64 bytes at a time and their
// ends noted without a branch for each line, so that taking a read costs a
// load. A read longer than max_bytes, 64 bytes that hold a zero byte, and the
// last 64 bytes of the run go to measure_read(), one read at a time. Like
// walk_lines(), it uses the best vector instructions that the processor has,
// or with WalkInstructions::kBaseline those of every processor of its kind.
#pragma once

#include <cstddef>
#include <cstdint>

#include "okapix/read/line_walk.h"
#include "okapix/text/read_rule.h"

namespace okapix {

class ReadCutter {
 public:
  explicit ReadCutter(std::size_t max_bytes,
                      WalkInstructions instructions = WalkInstructions::kBest)
      : max_bytes_(max_bytes), instructions_(instructions) {}

  // The run [begin, end), which begins and ends where reads do.
  void reset(const char* begin, const char* end) {
    next_ = begin;
    end_ = end;
    taken_ = count_ = 0;
  }
  // The next read: its start and extent; false at the end of the run.
  bool next(const char*& start, ReadExtent& read) {
    if (taken_ == count_ && !next_batch()) return false;
    start = next_;
    next_ = base_ + ends_[taken_++];
    const auto size = static_cast<std::size_t>(next_ - start);
    read = {size, measured_ ? measured_visible_ : size};
    return true;
  }

  // Where the next read begins (the end of the run after the last one).
  const char* next_start() const { return next_; }

  static constexpr std::size_t kBatchBytes = 2048;

 private:
  // Finds the reads from next_ on; false at the end of the run.
  bool next_batch();

  std::size_t max_bytes_;
  WalkInstructions instructions_;
  const char* next_ = nullptr;  // the next read
  const char* end_ = nullptr;   // of the run
  const char* base_ = nullptr;  // what ends_ count from
  // The ends of the batch's reads, and 4 more entries that are written but
  // not counted.
  std::uint16_t ends_[kBatchBytes + 4] = {};
  std::uint32_t count_ = 0;  // reads in the batch
  std::uint32_t taken_ = 0;  // of them
  bool measured_ = false;    // the batch is one read by measure_read()
  std::size_t measured_visible_ = 0;
};

}  // namespace okapix
