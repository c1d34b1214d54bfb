// Block reading for OKAPIX's line reads, done the way the DOS program's C
// library did them, from large blocks.
//
// One read takes the bytes up to and including the next line feed, but at
// most max_bytes of them; the rest of a longer line is taken by the next read
// as a line of its own. The last line may lack its line feed. A zero byte
// ends what the program's tests see of a line (its visible bytes), while the
// read itself still runs to the line feed.
//
// The reader hands out runs of whole reads (next_run()), which the caller
// cuts with read_size() or measure_read(), or walks many lines at a time
// with walk_lines() (line_walk.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dosfs/file.h"
#include "okapix/text/line_walk.h"

namespace okapix {

// Reads that follow each other in the file, whole: the run begins where a
// read begins and ends where one ends.
struct ReadRun {
  const char* data = nullptr;  // valid until the next call on the reader
  std::size_t size = 0;
  std::int64_t offset = 0;  // position of data[0] in the file
};

// Size of the read that starts at data, when available bytes are left in the
// file from there: up to and including the first line feed among the first
// max_bytes, else max_bytes, or all that is left if that is less.
inline std::size_t read_size(const char* data, std::size_t available, std::size_t max_bytes) {
  std::size_t limit = available < max_bytes ? available : max_bytes;
  const void* lf = std::memchr(data, '\n', limit);
  return lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : limit;
}

// The read that starts at data, where limit bytes may be read (limit > 0):
// its size, as read_size() gives it, and the bytes before its first zero
// byte. Sixteen bytes at a time where SSE2 is there: for the chart source's
// short lines this measured faster than two memchr() calls.
struct ReadExtent {
  std::size_t size;
  std::size_t visible;
};

inline ReadExtent measure_read(const char* data, std::size_t limit) {
  std::size_t i = 0;
  std::size_t visible = limit;  // the first zero byte, as far as it is known
#if defined(__SSE2__)
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  if (limit >= 32) {
    // Most lines are shorter than 32 bytes: one test for them.
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16));
    auto feeds = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, line_feed))) |
                 static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, line_feed)))
                     << 16;
    auto zeros = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, zero))) |
                 static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, zero))) << 16;
    if (feeds != 0) {
      std::size_t size = static_cast<std::size_t>(__builtin_ctz(feeds)) + 1;
      zeros &= feeds ^ (feeds - 1);  // the bytes up to the first line feed
      return {size, zeros != 0 ? static_cast<std::size_t>(__builtin_ctz(zeros)) : size};
    }
    if (zeros != 0) visible = static_cast<std::size_t>(__builtin_ctz(zeros));
    i = 32;
  }
  for (; i + 16 <= limit; i += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    auto feeds = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, line_feed)));
    auto zeros = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
    if (feeds != 0) {
      std::size_t size = i + static_cast<std::size_t>(__builtin_ctz(feeds)) + 1;
      zeros &= feeds ^ (feeds - 1);  // the bytes up to the first line feed
      if (visible == limit && zeros != 0) {
        visible = i + static_cast<std::size_t>(__builtin_ctz(zeros));
      }
      return {size, visible < size ? visible : size};
    }
    if (visible == limit && zeros != 0)
      visible = i + static_cast<std::size_t>(__builtin_ctz(zeros));
  }
#endif
  for (; i < limit; ++i) {
    if (data[i] == '\0' && visible == limit) visible = i;
    if (data[i] == '\n') {
      std::size_t size = i + 1;
      return {size, visible < size ? visible : size};
    }
  }
  return {limit, visible};
}

// The reads of a run of whole reads, one after the other, as measure_read()
// cuts them, found in batches: the line feeds of the next 2 KiB are found 64
// bytes at a time and their ends noted without a branch for each line, so
// that taking a read costs a load. A read longer than max_bytes, 64 bytes
// that hold a zero byte, and the last 64 bytes of the run go to
// measure_read(), one read at a time. Like walk_lines(), it uses the best
// vector instructions that the processor has, or with
// WalkInstructions::kBaseline those of every processor of its kind.
class RunReads {
 public:
  explicit RunReads(std::size_t max_bytes, WalkInstructions instructions = WalkInstructions::kBest)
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

// Where a reader takes its bytes from: reads that go on from where the last
// one ended.
class ByteSource {
 public:
  // Reads up to size bytes; fewer means the end of the bytes or an error.
  virtual std::size_t read(char* data, std::size_t size) = 0;
  // errno of a failed read or rewind, 0 when none failed.
  virtual int error() const = 0;
  // Back to the first byte; false when that fails.
  virtual bool rewind() = 0;

 protected:
  ~ByteSource() = default;
};

// An open file as a byte source.
class FileBytes final : public ByteSource {
 public:
  FileBytes() = default;
  explicit FileBytes(dosfs::File& file) : file_(&file) {}
  std::size_t read(char* data, std::size_t size) override { return file_->read(data, size); }
  int error() const override { return file_->status().error_number(); }
  bool rewind() override { return file_->rewind().ok(); }

 private:
  dosfs::File* file_ = nullptr;
};

class LineReader {
 public:
  // REQUIRES: source (or file) outlives the reader; 0 < max_bytes and
  // 2 * max_bytes + 8 KiB <= block_bytes. origin is the position in the file
  // of the source's first byte.
  LineReader(ByteSource& source, std::size_t max_bytes, std::size_t block_bytes = 1 << 16,
             std::int64_t origin = 0);
  LineReader(dosfs::File& file, std::size_t max_bytes, std::size_t block_bytes = 1 << 16);
  LineReader(const LineReader&) = delete;  // source_ may point into the reader
  LineReader& operator=(const LineReader&) = delete;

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
