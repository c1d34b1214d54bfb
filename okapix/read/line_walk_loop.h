// The walk's loop over whole chunks, written once for any kind of vector
// instructions: line_walk_sse2.cpp, line_walk_avx2.cpp and
// line_walk_avx512.cpp each give it a chunk type. Used by those files only.
//
// A chunk type is a class whose objects hold the vectors (only scalars pass
// between it and the loop, so the loop needs no vector instructions of its
// own):
//   Chunks(char stop)
//   std::uint64_t take(const char* data, bool& clear)
//       takes the 64 bytes at data into the segment's sum, least byte and
//       count of line feeds; gives their line feeds, bit i for byte i, and
//       whether none is the stop byte
//   std::uint64_t look(const char* data, bool& zero)
//       the line feeds of the 64 bytes at data and whether one is a zero
//       byte, taking nothing
//   std::uint64_t stops(const char* data)   the stop bytes of the 64 at data
//   bool zero_taken()      a zero byte was among the bytes taken in the segment
//   void close()           the segment's sum and line feeds added to the run's;
//                          the next segment starts. At most kSegmentChunks
//                          chunks are taken in a segment.
//   void give_back()       what the segment took is forgotten; it starts anew
//   Taken taken(std::size_t bytes)  the sum of the bytes of the closed segments
//       (that many), each a signed value, wrapping, and their line feeds
//   static std::uint64_t first(std::uint64_t x)  trailing zero bits, 64 for 0
//   static std::uint64_t last(std::uint64_t x)   leading zero bits, 64 for 0
//   static std::uint64_t open_after(std::uint64_t feeds, std::uint64_t first_line)
//       last(feeds) where feeds is not 0, else first_line
//
// Each segment is walked in two passes. The first takes every chunk with no
// branch that depends on the bytes: the line feeds (counted, and the line
// that ends at a chunk's first one measured), the sum, the least byte, and
// whether the chunk holds a stop byte, one bit a chunk; the sum and the count
// stay in vectors, and are added up only where the walk stops or hands over
// to the plain code. When the segment held a zero byte or a line too long,
// it is walked again chunk by chunk up to that chunk, and the plain code
// takes over there: both are rare, and end the walk. The second pass notes
// the stop bytes of the chunks that hold one; their lines are handed on once
// kHandOnStops are noted, and at the end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "okapix/read/line_walk_parts.h"

namespace okapix::walk_parts {

static_assert(kSegmentChunks <= 64, "a segment's chunks with stop bytes are one bit each");

// The bit past a chunk's last byte: a line in progress through a chunk
// without line feed measures as one that ends at its last byte.
inline constexpr std::uint64_t kPastChunk = std::uint64_t{1} << 63;

// Where the walk stands at chunk, open bytes after the last line feed, after
// what chunks took: the sum and the count of line feeds are added up only
// here, where a walk stops or hands over to the plain code.
template <typename Chunks>
inline Place stood(const Chunks& chunks, const Walk& walk, const char* chunk, std::uint64_t open,
                   const Place& place) {
  const Taken taken = chunks.taken(static_cast<std::size_t>(chunk - walk.begin));
  return Place{chunk, open, taken.sum, taken.feeds, place.last_line};
}

// Instantiated in a function that is flattened, so that all of it is
// compiled with that function's instructions.
template <typename Chunks>
inline LineWalk walk_chunks(const Walk& walk) {
  Place place{walk.begin, 0, 0, 0};
  Stops stops;
  Chunks chunks(walk.stop);
  const char* chunk = walk.begin;
  std::uint64_t open = 0;
  const char* const limit = walk.limit;
  const std::uint64_t max_line = walk.max_line;
  while (limit - chunk >= 64) {
    const char* const begin = chunk;
    const char* const end = segment_end(chunk, limit);
    const std::uint64_t open_before = open;
    // The longest line that ends in the segment, its bytes less one, or a
    // line in progress through a chunk without line feed, its bytes so far:
    // at least max_line for every line too long (and, now and then, for a
    // line in progress of exactly max_line bytes, which the second look
    // takes as it is).
    std::uint64_t longest = 0;
    std::uint64_t clear_chunks = 0;  // bit k - 1 - i for chunk i of k without stop byte
    // A page ahead, where the run goes on that far (else the chunk itself,
    // which costs nothing more).
    const std::ptrdiff_t ahead = limit - end >= kPrefetchAhead ? kPrefetchAhead : 0;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC unroll 4
#endif
    for (; chunk != end; chunk += 64) {
      __builtin_prefetch(chunk + ahead);
      bool clear = false;
      const std::uint64_t feeds = chunks.take(chunk, clear);
      const std::uint64_t first_line = open + Chunks::first(feeds);
      longest = first_line > longest ? first_line : longest;
      open = Chunks::open_after(feeds, first_line);
      clear_chunks = clear_chunks * 2 + (clear ? 1 : 0);
    }
    bool halted = false;
    if (chunks.zero_taken() || longest >= max_line) [[unlikely]] {
      // Again, up to the chunk that holds a zero byte or in which a line
      // grows too long; from there the plain code finds the line at which
      // the walk stops.
      chunk = begin;
      open = open_before;
      chunks.give_back();
      clear_chunks = 0;
      for (; chunk != end; chunk += 64) {
        bool zero = false;
        const std::uint64_t looked = chunks.look(chunk, zero);
        if (zero || open + Chunks::first(looked | kPastChunk) >= max_line) {
          halted = true;
          break;
        }
        bool clear = false;
        const std::uint64_t feeds = chunks.take(chunk, clear);
        open = Chunks::open_after(feeds, open + Chunks::first(feeds));
        clear_chunks = clear_chunks * 2 + (clear ? 1 : 0);
      }
    }
    chunks.close();
    // The second pass: the stop bytes, in file order.
    const auto taken = static_cast<unsigned>((chunk - begin) / 64);
    std::uint64_t stop_chunks =
        ~clear_chunks & (taken == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << taken) - 1);
    std::size_t noted = stops.count;
    while (stop_chunks != 0) {
      const unsigned bit = 63 - static_cast<unsigned>(__builtin_clzll(stop_chunks));
      stop_chunks &= ~(std::uint64_t{1} << bit);
      const char* at = begin + 64 * (taken - 1 - bit);
      noted += note_stops(stops.at + noted, at, chunks.stops(at));
    }
    stops.count = noted;
    // Those before the line in progress are handed on, many at a time.
    if (noted >= kHandOnStops) {
      if (const char* line = hand_on(walk, place, stops, chunk - open)) {
        return stop_walk(stood(chunks, walk, chunk, open, place), line);
      }
    }
    if (halted) break;
  }
  return finish_walk(walk, stood(chunks, walk, chunk, open, place), stops);
}

}  // namespace okapix::walk_parts
