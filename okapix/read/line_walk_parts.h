// What the vector loops of the walk share with its plain code (see
// line_walk.h); used by the line_walk*.cpp files, and by read_cutter.cpp for
// the processor's AVX2.
//
// A walk goes 64 bytes (a chunk) at a time, a segment of kSegmentChunks
// chunks per first pass. A line that lies within a chunk is shorter than 64
// bytes, so only the one that ends at a chunk's first line feed needs
// measuring, from the last line feed before the chunk; a chunk without line
// feed measures the line in progress as far as it goes, so that no line in
// progress is ever longer than max_line. The sum of the bytes, each a signed
// 8-bit value, wraps at 32 bits as the index file's cheksum does
// (formats::cheksum_of, which the plain code adds with).
#pragma once

#include <cstddef>
#include <cstdint>

#include "okapix/read/line_walk.h"

namespace okapix::walk_parts {

inline constexpr std::size_t kSegmentChunks = 64;
// The processor's own prefetch of the bytes ahead of a walk stops at the
// edge of a page: the walk asks for those a page ahead of it itself.
inline constexpr std::ptrdiff_t kPrefetchAhead = 4096;

// The fixed data of a walk.
struct Walk {
  const char* begin;
  const char* limit;
  std::uint64_t max_line;
  char stop;
  StopLines& stop_lines;
};

// Where a walk stands between chunks.
struct Place {
  const char* chunk;                // the next chunk
  std::uint64_t open;               // bytes after the last line feed before it
  std::uint32_t sum;                // of the bytes before it, as signed values, wrapping
  std::int64_t lines;               // line feeds before it
  const char* last_line = nullptr;  // the start of the last line handed on
};

// What a vector loop has taken: the sum of the bytes, each a signed value,
// wrapping, and the line feeds.
struct Taken {
  std::uint32_t sum;
  std::int64_t feeds;
};

// A vector loop hands on the lines of the stop bytes it has found once it has
// found this many: one segment's count is a number that the processor cannot
// foresee.
inline constexpr std::size_t kHandOnStops = 64;

// The stop bytes that the passes found and have not handed on yet, in file
// order: those of the segment, and those of the line in progress before it
// (at most kLongestWalkLine). note_stops() may write one entry past the
// count, which the room allows for.
struct Stops {
  std::size_t count = 0;
  const char* at[kHandOnStops + kSegmentChunks * 64 + kLongestWalkLine + 8];
};

// The end of the segment that begins at chunk, at least 64 bytes before
// limit: whole chunks only.
inline const char* segment_end(const char* chunk, const char* limit) {
  auto whole = static_cast<std::size_t>(limit - chunk) / 64;
  return chunk + 64 * (whole < kSegmentChunks ? whole : kSegmentChunks);
}

inline std::uint64_t trailing_zeros(std::uint64_t x) {
  return x != 0 ? static_cast<std::uint64_t>(__builtin_ctzll(x)) : 64;
}
inline std::uint64_t leading_zeros(std::uint64_t x) {
  return x != 0 ? static_cast<std::uint64_t>(__builtin_clzll(x)) : 64;
}
// Without the library call that __builtin_popcountll() becomes where the
// processor is not known to count bits itself.
inline std::int64_t count_bits(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<std::int64_t>((x * 0x0101010101010101u) >> 56);
}

// Notes the stop bytes of the chunk (bit i for byte i) at out, without a
// branch for none or one, the usual number: one entry is written whatever
// their number (a bit past the chunk stands in for none), and only the count
// returned tells whether it holds.
inline std::size_t note_stops(const char** out, const char* chunk, std::uint64_t bits) {
  constexpr std::uint64_t kPast = std::uint64_t{1} << 63;
  *out = chunk + __builtin_ctzll(bits | kPast);
  std::uint64_t more = bits & (bits - 1);
  if (more != 0) [[unlikely]] {
    for (++out; more != 0; more &= more - 1) *out++ = chunk + __builtin_ctzll(more);
  }
  return static_cast<std::size_t>(count_bits(bits));
}

// The line that ends at the first line feed of a chunk, given open and its
// line feeds, or the line in progress through the whole chunk where it has
// none: no line in progress is ever longer than this.
inline std::uint64_t first_line_bytes(std::uint64_t open, std::uint64_t feeds) {
  return open + static_cast<std::uint64_t>(__builtin_ctzll(feeds | std::uint64_t{1} << 63)) + 1;
}

// The second pass: hands on the lines of the stop bytes noted before bound,
// a line start (every line before it is whole and measured), and keeps the
// rest. Returns the line at which the walk stops, or nullptr to go on.
const char* hand_on(const Walk& walk, Place& place, Stops& stops, const char* bound);

// The walk stops at line, a line start at or before place.chunk.
LineWalk stop_walk(const Place& place, const char* line);

// The rest of the run in plain code, from place (where the vector loop
// ended, or the start of the run where there are none), stops holding what
// was noted and not handed on: the bytes from the start of the line in
// progress are walked again, for the end of the run or the line at which the
// walk stops.
LineWalk finish_walk(const Walk& walk, Place place, Stops& stops);

// The vector loops over the whole chunks of a run (line_walk_loop.h); both
// end in finish_walk.
LineWalk walk_sse2(const Walk& walk);
#if defined(__GNUC__) && defined(__x86_64__)
#define OKAPIX_AVX2_WALK 1
// Compiles a function for AVX2 and the bit instructions that come with it:
// every processor with AVX2 has BMI1, LZCNT and POPCNT too, and has_avx2()
// checks for all of them. The batches of a ReadCutter (read_cutter.cpp) are
// found with them too.
#define OKAPIX_TARGET_AVX2 __attribute__((target("avx2,bmi,lzcnt,popcnt")))
bool has_avx2();
LineWalk walk_avx2(const Walk& walk);
// The same with AVX-512 and its byte instructions; has_avx512() checks for
// AVX2 and what comes with it too.
#define OKAPIX_AVX512_WALK 1
#define OKAPIX_TARGET_AVX512 __attribute__((target("avx512f,avx512bw,avx2,bmi,lzcnt,popcnt")))
bool has_avx512();
LineWalk walk_avx512(const Walk& walk);
#endif

}  // namespace okapix::walk_parts
