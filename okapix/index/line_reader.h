// The line reads of OKAPIX, done the way the DOS program's C library did
// them, from large blocks.
//
// One read takes the bytes up to and including the next line feed, but at
// most max_bytes of them; the rest of a longer line is taken by the next read
// as a line of its own. The last line may lack its line feed. A zero byte
// ends what the program's tests see of a line (`visible`), while the read
// itself still runs to the line feed. `offset` is the byte position of the
// read's first byte in the file.
//
// Reads come one at a time (next()) or, for a caller that walks many lines at
// once, as runs of whole reads (next_run()) that it cuts with read_size() or
// goes through with walk_lines(). Both give the same reads at the same
// offsets. walk_lines() uses the vector instructions of SSE2 (every x86-64
// processor has them) or, on a processor that has them, those of AVX2, which
// take twice the bytes at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dosfs/file.h"

namespace okapix {

struct LineRead {
  const char* data = nullptr;  // the bytes read; valid until the next read
  std::size_t size = 0;        // bytes read, line feed included
  std::size_t visible = 0;     // bytes before the first zero byte (<= size)
  std::int64_t offset = 0;     // position of data[0] in the file
};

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
std::size_t read_size(const char* data, std::size_t available, std::size_t max_bytes);

// The read that starts at data, where limit bytes may be read (limit > 0):
// its size, as read_size() gives it, and the bytes before its first zero
// byte. Sixteen bytes at a time where SSE2 is there; inline, for the callers
// that take reads one by one.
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

// Called by walk_lines() for each line that holds its stop byte.
class StopLines {
 public:
  // Takes the line that starts at start (at most max_line bytes long, line
  // feed included, if it is taken); returns the start of the line after it,
  // or nullptr to end the walk at this line. end is the end of the line, past
  // its line feed, where the walk has seen it, else nullptr.
  virtual const char* take(const char* start, const char* end) = 0;

 protected:
  ~StopLines() = default;
};

// How far walk_lines() went.
struct LineWalk {
  const char* end = nullptr;     // the end of the run, or the start of the line it stopped at
  std::uint32_t signed_sum = 0;  // of the bytes before end, each a signed 8-bit value, wrapping
  std::int64_t lines = 0;        // lines before end
  bool finished = false;         // end is the end of the run
};

// Walks the lines of the run [begin, limit), many at a time, with vector
// instructions: it takes every line that is at most max_line bytes long
// (line feed included) and holds no zero byte, handing those that hold the
// stop byte to stop_lines, and stops at the first line that is longer or is
// refused by stop_lines, or at the line that runs into the 64 bytes holding
// a zero byte (which may have been handed on already). A line without line
// feed at the end of the run is taken like any other. begin must start a
// line, and max_line must be at least 64.
//
// The walk uses the best vector instructions that the processor has, or,
// with WalkInstructions::kBaseline, those that every processor of its kind
// has; both walk alike (tests run both).
enum class WalkInstructions { kBest, kBaseline };
LineWalk walk_lines(const char* begin, const char* limit, std::size_t max_line, char stop,
                    StopLines& stop_lines, WalkInstructions instructions = WalkInstructions::kBest);

class LineReader {
 public:
  // REQUIRES: file outlives the reader; 0 < max_bytes and
  // 2 * max_bytes + 8 KiB <= block_bytes.
  LineReader(dosfs::File& file, std::size_t max_bytes, std::size_t block_bytes = 1 << 16);

  // The next read; false at the end of the file or when the file cannot be
  // read any further (error() then tells which).
  bool next(LineRead& line);
  // All the unread reads that the block can hold whole, at once; false when
  // there is none left (error() tells why, as for next()).
  bool next_run(ReadRun& run);
  // Back to the start of the file; false when the file cannot seek.
  bool rewind();
  // errno of a failed read or seek, 0 when none failed.
  int error() const { return error_; }

 private:
  void refill();

  dosfs::File* file_;
  std::size_t max_bytes_;
  std::size_t block_bytes_;
  static constexpr std::size_t kAlignment = 64;
  static constexpr std::size_t kPage = 4096;

  std::unique_ptr<char[]> storage_;  // not cleared: only bytes read are looked at
  char* block_;                      // block_bytes_ bytes in storage_
  std::size_t begin_ = 0;            // first unread byte in block_
  std::size_t end_ = 0;              // end of the valid bytes in block_
  std::int64_t block_offset_ = 0;    // file position of block_[0]
  bool at_end_ = false;
  int error_ = 0;
};

}  // namespace okapix
