// The walk's loop over whole chunks with AVX2, twice the bytes at once of
// SSE2; taken only where the processor has it (checked once, on first use).
#include "okapix/text/line_walk_parts.h"

#if OKAPIX_AVX2_WALK
#include <cpuid.h>
#include <immintrin.h>

namespace okapix::walk_parts {
namespace {

// Goes through a run 64 bytes at a time, turning each chunk into bit masks of its line feeds and
// stop bytes while adding up its bytes. The loop keeps its counts in local variables and makes a
// Place of them after each segment; stop_walk() or finish_walk() turns the last Place into the
// result. has_avx2() must have returned true before walk_avx2() is called, since the loop itself
// tests nothing.
OKAPIX_TARGET_AVX2 std::uint64_t add_up(__m256i v) {
  alignas(32) std::uint64_t quarters[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(quarters), v);
  return quarters[0] + quarters[1] + quarters[2] + quarters[3];
}

OKAPIX_TARGET_AVX2 std::uint64_t mask_of(__m256i low, __m256i high, __m256i byte) {
  auto low_bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, byte)));
  auto high_bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, byte)));
  // Bit i stands for byte i of the chunk: a match at byte 40 is bit 8 of the high half. The
  // unsigned casts keep a match at byte 31 from spreading its sign upwards.
  return low_bits | static_cast<std::uint64_t>(high_bits) << 32;
}

}  // namespace

bool has_avx2() {
  static const bool yes = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // A processor without LZCNT runs the instruction as BSR, giving wrong counts instead of a
    // fault.
    bool lzcnt = __get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx) && (ecx & (1u << 5)) != 0;
    return lzcnt && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("popcnt");
  }();
  return yes;
}

// The same steps as walk_sse2(), on two 32-byte halves.
OKAPIX_TARGET_AVX2 LineWalk walk_avx2(const Walk& walk) {
  Place place{walk.begin, 0, 0, 0};
  Stops stops;
  const char* chunk = walk.begin;
  std::uint64_t open = 0;
  std::int64_t lines = 0;
  const char* const limit = walk.limit;
  const std::uint64_t max_line = walk.max_line;
  const __m256i line_feed = _mm256_set1_epi8('\n');
  const __m256i stop = _mm256_set1_epi8(walk.stop);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i top_bit = _mm256_set1_epi8(static_cast<char>(0x80));
  __m256i sums = zero;
  while (limit - chunk >= 64) {
    const char* const segment = segment_end(chunk, limit);
    bool halted = false;
    std::size_t noted = stops.count;
    for (; chunk != segment; chunk += 64) {
      __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk));
      __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk + 32));
      std::uint64_t feeds = mask_of(low, high, line_feed);
      // The unsigned minimum is zero exactly where either half has a zero byte, so one compare
      // covers all 64.
      __m256i least = _mm256_min_epu8(low, high);
      __m256i zeros = _mm256_cmpeq_epi8(least, zero);
      // One branch for both: a zero byte, or a line too long.
      if ((static_cast<int>(_mm256_testz_si256(zeros, zeros) == 0) |
           static_cast<int>(first_line_bytes(open, feeds) > max_line)) != 0) {
        // Leaves before the counts change, so they still describe the bytes before this chunk.
        halted = true;
        break;
      }
      // Flipping makes -1 (0xFF) 127, that is -1 + 128, so unsigned sums work.
      __m256i low_sum = _mm256_sad_epu8(_mm256_xor_si256(low, top_bit), zero);
      __m256i high_sum = _mm256_sad_epu8(_mm256_xor_si256(high, top_bit), zero);
      sums = _mm256_add_epi64(sums, _mm256_add_epi64(low_sum, high_sum));
      lines += static_cast<std::int64_t>(_mm_popcnt_u64(feeds));
      // LZCNT of zero is 64, so a chunk without line feed lengthens the open line by 64; a last
      // feed at byte 60 leaves 3.
      open = _lzcnt_u64(feeds) + (feeds == 0 ? open : 0);
      noted += note_stops(stops.at + noted, chunk, mask_of(low, high, stop));
    }
    stops.count = noted;
    if (const char* line = end_segment(walk, place, stops, Place{chunk, open, 0, lines}, halted)) {
      place.flipped = add_up(sums);
      return stop_walk(walk, place, line);
    }
  }
  place = Place{chunk, open, add_up(sums), lines, place.last_line};
  return finish_walk(walk, place, stops);
}

}  // namespace okapix::walk_parts
#endif
