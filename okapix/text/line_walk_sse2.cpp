// The walk's loop over whole chunks with SSE2, which every x86-64 processor
// has; elsewhere the plain code walks the whole run.
#include "okapix/text/line_walk_parts.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace okapix::walk_parts {

// The loop keeps where it stands in local variables, and makes a Place of
// them between segments and at the end.
LineWalk walk_sse2(const Walk& walk) {
  Place place{walk.begin, 0, 0, 0};
  Stops stops;
#if defined(__SSE2__)
  const char* chunk = walk.begin;
  std::uint64_t open = 0;
  std::int64_t lines = 0;
  const char* const limit = walk.limit;
  const std::uint64_t max_line = walk.max_line;
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i stop = _mm_set1_epi8(walk.stop);
  const __m128i zero = _mm_setzero_si128();
  const __m128i top_bit = _mm_set1_epi8(static_cast<char>(0x80));
  __m128i sums = zero;
  auto add_up = [](__m128i v) {
    alignas(16) std::uint64_t halves[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(halves), v);
    return halves[0] + halves[1];
  };
  while (limit - chunk >= 64) {
    const char* const segment = segment_end(chunk, limit);
    bool halted = false;
    std::size_t noted = stops.count;
    for (; chunk != segment; chunk += 64) {
      __m128i bytes[4];
      std::uint64_t feeds = 0, stop_bits = 0;
      __m128i lowest = _mm_set1_epi8(static_cast<char>(0xFF));
      for (int i = 0; i < 4; ++i) {
        bytes[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + 16 * i));
        auto f = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes[i], line_feed)));
        auto s = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes[i], stop)));
        feeds |= static_cast<std::uint64_t>(f) << (16 * i);
        stop_bits |= static_cast<std::uint64_t>(s) << (16 * i);
        lowest = _mm_min_epu8(lowest, bytes[i]);
      }
      // One branch for both: a zero byte, or a line too long.
      if ((static_cast<int>(_mm_movemask_epi8(_mm_cmpeq_epi8(lowest, zero)) != 0) |
           static_cast<int>(first_line_bytes(open, feeds) > max_line)) != 0) {
        halted = true;
        break;
      }
      for (int i = 0; i < 4; ++i) {
        sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_xor_si128(bytes[i], top_bit), zero));
      }
      lines += count_bits(feeds);
      open = leading_zeros(feeds) + (feeds == 0 ? open : 0);
      noted += note_stops(stops.at + noted, chunk, stop_bits);
    }
    stops.count = noted;
    if (const char* line = end_segment(walk, place, stops, Place{chunk, open, 0, lines}, halted)) {
      place.flipped = add_up(sums);
      return stop_walk(walk, place, line);
    }
  }
  place = Place{chunk, open, add_up(sums), lines, place.last_line};
#endif
  return finish_walk(walk, place, stops);
}

}  // namespace okapix::walk_parts
