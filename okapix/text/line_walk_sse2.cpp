// The walk's loop over whole chunks with SSE2, which every x86-64 processor
// has; elsewhere the plain code walks the whole run.
#include "okapix/text/line_walk_parts.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace okapix::walk_parts {

// The loop keeps where it stands in local variables, and makes a Place of
// them only for the rare chunks and the end.
LineWalk walk_sse2(const Walk& walk) {
  const char* chunk = walk.begin;
  std::uint64_t open = 0;
  std::int64_t lines = 0;
  const char* taken_until = walk.begin;
  std::uint64_t flipped = 0;
#if defined(__SSE2__)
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
    __m128i bytes[4];
    std::uint64_t feeds = 0;
    __m128i special = zero;
    __m128i lowest = _mm_set1_epi8(static_cast<char>(0xFF));
    for (int i = 0; i < 4; ++i) {
      bytes[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + 16 * i));
      auto bits =
          static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes[i], line_feed)));
      feeds |= static_cast<std::uint64_t>(bits) << (16 * i);
      special = _mm_or_si128(special, _mm_cmpeq_epi8(bytes[i], stop));
      lowest = _mm_min_epu8(lowest, bytes[i]);
    }
    special = _mm_or_si128(special, _mm_cmpeq_epi8(lowest, zero));
    if (_mm_movemask_epi8(special) != 0) {
      std::uint64_t stops = 0, zeros = 0;
      for (int i = 0; i < 4; ++i) {
        auto s = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes[i], stop)));
        auto z = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes[i], zero)));
        stops |= static_cast<std::uint64_t>(s) << (16 * i);
        zeros |= static_cast<std::uint64_t>(z) << (16 * i);
      }
      // The sum is added up only where the walk stops.
      Place place{chunk, open, 0, lines, taken_until};
      if (const char* line = special_chunk(walk, place, feeds, stops, zeros)) {
        place.flipped = add_up(sums);
        return stop_walk(walk, place, feeds, line);
      }
      taken_until = place.taken_until;
    }
    if (feeds != 0 && open + trailing_zeros(feeds) >= max_line) {
      return stop_walk(walk, Place{chunk, open, add_up(sums), lines, taken_until}, feeds,
                       chunk - open);
    }
    for (int i = 0; i < 4; ++i) {
      sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_xor_si128(bytes[i], top_bit), zero));
    }
    lines += count_bits(feeds);
    open = leading_zeros(feeds) + (feeds == 0 ? open : 0);
    chunk += 64;
  }
  flipped = add_up(sums);
#endif
  return finish_walk(walk, Place{chunk, open, flipped, lines, taken_until});
}

}  // namespace okapix::walk_parts
