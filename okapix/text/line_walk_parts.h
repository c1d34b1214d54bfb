// What the vector loops of the walk share with its plain code (see
// line_walk.h); used by the line_walk*.cpp files only.
//
// A walk goes 64 bytes (a chunk) at a time. A line that lies within a chunk
// is shorter than 64 bytes, so only the one that ends at a chunk's first line
// feed needs measuring, from the last line feed before the chunk. The sum of
// bytes as signed 8-bit values is kept as the sum of the bytes with their top
// bit flipped, taken as unsigned values, less 128 for each.
#pragma once

#include <cstddef>
#include <cstdint>

#include "okapix/text/line_walk.h"

namespace okapix::walk_parts {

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
  const char* chunk;        // the next chunk
  std::uint64_t open;       // bytes after the last line feed before it
  std::uint64_t flipped;    // flipped sum of the bytes before it
  std::int64_t lines;       // line feeds before it
  const char* taken_until;  // end of the last line taken by stop_lines
};

inline std::uint64_t trailing_zeros(std::uint64_t x) {
  return x != 0 ? static_cast<std::uint64_t>(__builtin_ctzll(x)) : 64;
}
inline std::uint64_t leading_zeros(std::uint64_t x) {
  return x != 0 ? static_cast<std::uint64_t>(__builtin_clzll(x)) : 64;
}
inline std::int64_t count_bits(std::uint64_t x) { return __builtin_popcountll(x); }

// A chunk that holds a stop byte or a zero byte, given their masks (bit i
// for byte i): hands its stop lines on, in order, after checking the line
// that ends at its first line feed where that comes first. Returns the line
// at which the walk stops, or nullptr to go on. place.flipped is not used.
const char* special_chunk(const Walk& walk, Place& place, std::uint64_t feeds, std::uint64_t stops,
                          std::uint64_t zeros);

// The walk stops at line, a line start before place.chunk (no line feed
// between them) or in it, whose line feeds are given.
LineWalk stop_walk(const Walk& walk, const Place& place, std::uint64_t feeds, const char* line);

// The chunks from place on, in plain code: the last, partial chunk of a run
// (or all of them where there are no vector loops), and then the end of the
// run.
LineWalk finish_walk(const Walk& walk, Place place);

// The vector loops over the whole chunks of a run; both end in finish_walk.
LineWalk walk_sse2(const Walk& walk);
#if defined(__GNUC__) && defined(__x86_64__)
#define OKAPIX_AVX2_WALK 1
bool has_avx2();
LineWalk walk_avx2(const Walk& walk);
#endif

}  // namespace okapix::walk_parts
