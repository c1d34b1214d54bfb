// The walk's loop over whole chunks with AVX-512, a whole chunk in one
// vector and its line feeds and stop bytes compared straight into bit masks;
// taken only where the processor has it (checked once, on first use).
#include "okapix/read/line_walk_parts.h"

#if OKAPIX_AVX512_WALK
#include <immintrin.h>

#include "okapix/read/line_walk_loop.h"

namespace okapix::walk_parts {
namespace {

// A chunk as one 64-byte vector. The sum is kept in 16-bit lanes, each the
// sum of pairs of bytes taken as signed values: a chunk adds at most 256 to
// a lane, so the chunks of a segment never overflow one.
class Avx512Chunks {
 public:
  static_assert(kSegmentChunks * 256 <= 32767);

  OKAPIX_TARGET_AVX512 explicit Avx512Chunks(char stop)
      : stop_(_mm512_set1_epi8(stop)),
        pairs_(_mm512_setzero_si512()),
        least_(_mm512_set1_epi8(static_cast<char>(0xFF))) {}

  OKAPIX_TARGET_AVX512 std::uint64_t take(const char* data, bool& clear) {
    const __m512i bytes = _mm512_loadu_si512(data);
    pairs_ = _mm512_add_epi16(pairs_, _mm512_maddubs_epi16(_mm512_set1_epi8(1), bytes));
    least_ = _mm512_min_epu8(least_, bytes);
    clear = _mm512_cmpeq_epi8_mask(bytes, stop_) == 0;
    return _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\n'));
  }
  OKAPIX_TARGET_AVX512 std::uint64_t look(const char* data, bool& zero) {
    const __m512i bytes = _mm512_loadu_si512(data);
    zero = _mm512_testn_epi8_mask(bytes, bytes) != 0;
    return _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\n'));
  }
  OKAPIX_TARGET_AVX512 std::uint64_t stops(const char* data) {
    return _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(data), stop_);
  }
  OKAPIX_TARGET_AVX512 bool zero_taken() const {
    return _mm512_testn_epi8_mask(least_, least_) != 0;
  }
  OKAPIX_TARGET_AVX512 std::uint32_t sum(std::size_t) {
    const __m512i quads = _mm512_madd_epi16(pairs_, _mm512_set1_epi16(1));
    // The halves taken with a mask of all lanes, which the compiler does not
    // take for a use of lanes left undefined.
    const __m256i halves = _mm256_add_epi32(_mm512_maskz_extracti64x4_epi64(0xFF, quads, 0),
                                            _mm512_maskz_extracti64x4_epi64(0xFF, quads, 1));
    __m128i half =
        _mm_add_epi32(_mm256_castsi256_si128(halves), _mm256_extracti128_si256(halves, 1));
    half = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0x4E));
    half = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0xB1));
    pairs_ = _mm512_setzero_si512();
    least_ = _mm512_set1_epi8(static_cast<char>(0xFF));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(half));
  }
  OKAPIX_TARGET_AVX512 static std::uint64_t first(std::uint64_t x) { return _tzcnt_u64(x); }
  OKAPIX_TARGET_AVX512 static std::uint64_t last(std::uint64_t x) { return _lzcnt_u64(x); }
  OKAPIX_TARGET_AVX512 static std::int64_t count(std::uint64_t x) {
    return static_cast<std::int64_t>(_mm_popcnt_u64(x));
  }

 private:
  __m512i stop_;
  __m512i pairs_;
  __m512i least_;
};

}  // namespace

OKAPIX_TARGET_AVX512 __attribute__((flatten)) LineWalk walk_avx512(const Walk& walk) {
  return walk_chunks<Avx512Chunks>(walk);
}

}  // namespace okapix::walk_parts
#endif
