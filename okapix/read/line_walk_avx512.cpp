// The walk's loop over whole chunks with AVX-512, a whole chunk in one
// vector and its line feeds and stop bytes compared straight into bit masks;
// taken only where the processor has it (checked once, on first use).
#include "okapix/read/line_walk_parts.h"

#if OKAPIX_AVX512_WALK
#include <immintrin.h>

#include "okapix/read/line_walk_loop.h"

namespace okapix::walk_parts {
namespace {

// A chunk as one 64-byte vector. The sum of a segment is kept in 16-bit
// lanes, each the sum of pairs of bytes taken as signed values: a chunk adds
// at most 256 to a lane, so the chunks of a segment never overflow one. Its
// line feeds are counted in 8-bit lanes, one a chunk at most. At the end of
// a segment both are added to the run's, in 32-bit and 64-bit lanes.
class Avx512Chunks {
 public:
  static_assert(kSegmentChunks * 256 <= 32767 && kSegmentChunks <= 255);

  OKAPIX_TARGET_AVX512 explicit Avx512Chunks(char stop)
      : stop_(_mm512_set1_epi8(stop)),
        pairs_(_mm512_setzero_si512()),
        least_(_mm512_set1_epi8(static_cast<char>(0xFF))),
        feeds_(_mm512_setzero_si512()),
        sum_(_mm512_setzero_si512()),
        lines_(_mm512_setzero_si512()) {}

  OKAPIX_TARGET_AVX512 std::uint64_t take(const char* data, bool& clear) {
    const __m512i bytes = _mm512_loadu_si512(data);
    pairs_ = _mm512_add_epi16(pairs_, _mm512_maddubs_epi16(_mm512_set1_epi8(1), bytes));
    least_ = _mm512_min_epu8(least_, bytes);
    clear = _mm512_cmpeq_epi8_mask(bytes, stop_) == 0;
    const __mmask64 feeds = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\n'));
    feeds_ = _mm512_mask_sub_epi8(feeds_, feeds, feeds_, _mm512_set1_epi8(-1));
    return feeds;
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
  OKAPIX_TARGET_AVX512 void close() {
    sum_ = _mm512_add_epi32(sum_, _mm512_madd_epi16(pairs_, _mm512_set1_epi16(1)));
    lines_ = _mm512_add_epi64(lines_, _mm512_sad_epu8(feeds_, _mm512_setzero_si512()));
    give_back();
  }
  OKAPIX_TARGET_AVX512 void give_back() {
    pairs_ = _mm512_setzero_si512();
    feeds_ = _mm512_setzero_si512();
    least_ = _mm512_set1_epi8(static_cast<char>(0xFF));
  }
  OKAPIX_TARGET_AVX512 Taken taken(std::size_t) const {
    __m128i sum = _mm_add_epi32(quarters(sum_), _mm_shuffle_epi32(quarters(sum_), 0x4E));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0xB1));
    const __m128i lines = quarters64(lines_);
    return Taken{static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum)),
                 static_cast<std::int64_t>(
                     _mm_cvtsi128_si64(_mm_add_epi64(lines, _mm_unpackhi_epi64(lines, lines))))};
  }
  // Every processor with AVX-512 counts zero bits without waiting on the
  // register it writes, which the compiler would clear first.
  OKAPIX_TARGET_AVX512 static std::uint64_t first(std::uint64_t x) {
    std::uint64_t zeros;
    __asm__("tzcnt %1, %0" : "=r"(zeros) : "r"(x) : "cc");
    return zeros;
  }
  OKAPIX_TARGET_AVX512 static std::uint64_t last(std::uint64_t x) { return _lzcnt_u64(x); }
  // The bytes after the last line feed of feeds, or first_line where there
  // is none: lzcnt tells that with its carry.
  OKAPIX_TARGET_AVX512 static std::uint64_t open_after(std::uint64_t feeds,
                                                       std::uint64_t first_line) {
    std::uint64_t open = first_line, zeros;
    __asm__("lzcnt %2, %1\n\tcmovnc %1, %0" : "+r"(open), "=&r"(zeros) : "r"(feeds) : "cc");
    return open;
  }

 private:
  // The four quarters of the 32-bit lanes added lane by lane, and of the
  // 64-bit lanes. The halves are taken with a mask of all lanes, which the
  // compiler does not take for a use of lanes left undefined.
  OKAPIX_TARGET_AVX512 static __m128i quarters(__m512i lanes) {
    const __m256i halves = _mm256_add_epi32(_mm512_maskz_extracti64x4_epi64(0xFF, lanes, 0),
                                            _mm512_maskz_extracti64x4_epi64(0xFF, lanes, 1));
    return _mm_add_epi32(_mm256_castsi256_si128(halves), _mm256_extracti128_si256(halves, 1));
  }
  OKAPIX_TARGET_AVX512 static __m128i quarters64(__m512i lanes) {
    const __m256i halves = _mm256_add_epi64(_mm512_maskz_extracti64x4_epi64(0xFF, lanes, 0),
                                            _mm512_maskz_extracti64x4_epi64(0xFF, lanes, 1));
    return _mm_add_epi64(_mm256_castsi256_si128(halves), _mm256_extracti128_si256(halves, 1));
  }

  __m512i stop_;
  __m512i pairs_;  // of the segment
  __m512i least_;
  __m512i feeds_;
  __m512i sum_;  // of the run
  __m512i lines_;
};

}  // namespace

OKAPIX_TARGET_AVX512 __attribute__((flatten)) LineWalk walk_avx512(const Walk& walk) {
  return walk_chunks<Avx512Chunks>(walk);
}

}  // namespace okapix::walk_parts
#endif
