// The walk's loop over whole chunks with AVX2, twice the bytes at once of
// SSE2; taken only where the processor has it (checked once, on first use).
#include "okapix/read/line_walk_parts.h"

#if OKAPIX_AVX2_WALK
#include <cpuid.h>
#include <immintrin.h>

#include "okapix/read/line_walk_loop.h"

namespace okapix::walk_parts {
namespace {

// A chunk as two 32-byte vectors. The sum of a segment is kept in 16-bit
// lanes, each the sum of pairs of bytes taken as signed values: a chunk adds
// from -512 to 508 to a lane, so the chunks of a segment never overflow one. Its
// line feeds are counted in 8-bit lanes, two a chunk at most. At the end of
// a segment both are added to the run's, in 32-bit and 64-bit lanes.
class Avx2Chunks {
 public:
  static_assert(kSegmentChunks * 512 <= 32768 && kSegmentChunks * 2 <= 255);

  OKAPIX_TARGET_AVX2 explicit Avx2Chunks(char stop)
      : stop_(_mm256_set1_epi8(stop)),
        pairs_(_mm256_setzero_si256()),
        least_(_mm256_set1_epi8(static_cast<char>(0xFF))),
        feeds_(_mm256_setzero_si256()),
        sum_(_mm256_setzero_si256()),
        lines_(_mm256_setzero_si256()) {}

  OKAPIX_TARGET_AVX2 std::uint64_t take(const char* data, bool& clear) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32));
    const __m256i ones = _mm256_set1_epi8(1);
    pairs_ = _mm256_add_epi16(pairs_, _mm256_add_epi16(_mm256_maddubs_epi16(ones, low),
                                                       _mm256_maddubs_epi16(ones, high)));
    least_ = _mm256_min_epu8(least_, _mm256_min_epu8(low, high));
    const __m256i stops =
        _mm256_or_si256(_mm256_cmpeq_epi8(low, stop_), _mm256_cmpeq_epi8(high, stop_));
    clear = _mm256_testz_si256(stops, stops) != 0;
    const __m256i feed = _mm256_set1_epi8('\n');
    const __m256i low_feeds = _mm256_cmpeq_epi8(low, feed);
    const __m256i high_feeds = _mm256_cmpeq_epi8(high, feed);
    feeds_ = _mm256_sub_epi8(_mm256_sub_epi8(feeds_, low_feeds), high_feeds);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(low_feeds)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high_feeds)))
               << 32;
  }
  OKAPIX_TARGET_AVX2 std::uint64_t look(const char* data, bool& zero) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32));
    const __m256i zeros = _mm256_cmpeq_epi8(_mm256_min_epu8(low, high), _mm256_setzero_si256());
    zero = !_mm256_testz_si256(zeros, zeros);
    return bits(low, high, _mm256_set1_epi8('\n'));
  }
  OKAPIX_TARGET_AVX2 std::uint64_t stops(const char* data) {
    return bits(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data)),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32)), stop_);
  }
  OKAPIX_TARGET_AVX2 bool zero_taken() const {
    const __m256i zeros = _mm256_cmpeq_epi8(least_, _mm256_setzero_si256());
    return !_mm256_testz_si256(zeros, zeros);
  }
  OKAPIX_TARGET_AVX2 void close() {
    sum_ = _mm256_add_epi32(sum_, _mm256_madd_epi16(pairs_, _mm256_set1_epi16(1)));
    lines_ = _mm256_add_epi64(lines_, _mm256_sad_epu8(feeds_, _mm256_setzero_si256()));
    give_back();
  }
  OKAPIX_TARGET_AVX2 void give_back() {
    pairs_ = _mm256_setzero_si256();
    feeds_ = _mm256_setzero_si256();
    least_ = _mm256_set1_epi8(static_cast<char>(0xFF));
  }
  OKAPIX_TARGET_AVX2 Taken taken(std::size_t) const {
    __m128i half = _mm_add_epi32(_mm256_castsi256_si128(sum_), _mm256_extracti128_si256(sum_, 1));
    half = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0x4E));
    half = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0xB1));
    __m128i lines =
        _mm_add_epi64(_mm256_castsi256_si128(lines_), _mm256_extracti128_si256(lines_, 1));
    lines = _mm_add_epi64(lines, _mm_unpackhi_epi64(lines, lines));
    return Taken{static_cast<std::uint32_t>(_mm_cvtsi128_si32(half)),
                 static_cast<std::int64_t>(_mm_cvtsi128_si64(lines))};
  }
  OKAPIX_TARGET_AVX2 static std::uint64_t first(std::uint64_t x) { return _tzcnt_u64(x); }
  OKAPIX_TARGET_AVX2 static std::uint64_t last(std::uint64_t x) { return _lzcnt_u64(x); }
  OKAPIX_TARGET_AVX2 static std::uint64_t open_after(std::uint64_t feeds,
                                                     std::uint64_t first_line) {
    return last(feeds) + (feeds == 0 ? first_line - 64 : 0);
  }

 private:
  OKAPIX_TARGET_AVX2 static std::uint64_t bits(__m256i low, __m256i high, __m256i c) {
    auto low_bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, c)));
    auto high_bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, c)));
    return low_bits | static_cast<std::uint64_t>(high_bits) << 32;
  }

  __m256i stop_;
  __m256i pairs_;  // of the segment
  __m256i least_;
  __m256i feeds_;
  __m256i sum_;  // of the run
  __m256i lines_;
};

}  // namespace

namespace {

// The vector sets that the processor has and whose state the system saves,
// found out once with four questions (cpuid): under a hypervisor each costs
// a few microseconds, and the compiler's library, where it is asked
// (__builtin_cpu_supports), asks a dozen at the start of every run.
struct VectorSets {
  bool avx2 = false;    // with BMI1, LZCNT and POPCNT
  bool avx512 = false;  // AVX512F and AVX512BW, and AVX2 as above
};

VectorSets vector_sets() {
  VectorSets sets;
  if (__get_cpuid_max(0, nullptr) < 7) return sets;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  __cpuid(1, eax, ebx, ecx, edx);
  const bool popcnt = (ecx & 1u << 23) != 0;
  const bool os_saves = (ecx & 1u << 27) != 0;  // XGETBV tells which state
  const bool avx = (ecx & 1u << 28) != 0;
  if (!popcnt || !os_saves || !avx) return sets;
  unsigned low = 0, high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  const bool ymm_saved = (low & 0x6u) == 0x6u;    // SSE and AVX state
  const bool zmm_saved = (low & 0xE0u) == 0xE0u;  // the masks and the upper halves
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  const bool bmi = (ebx & 1u << 3) != 0;
  const bool avx2 = (ebx & 1u << 5) != 0;
  const bool avx512 = (ebx & 1u << 16) != 0 && (ebx & 1u << 30) != 0;  // F and BW
  // Every x86-64 processor has the extended leaf of the long mode bit.
  __cpuid(0x80000001, eax, ebx, ecx, edx);
  const bool lzcnt = (ecx & 1u << 5) != 0;
  sets.avx2 = ymm_saved && avx2 && bmi && lzcnt;
  sets.avx512 = sets.avx2 && zmm_saved && avx512;
  return sets;
}

const VectorSets& known_sets() {
  static const VectorSets sets = vector_sets();
  return sets;
}

}  // namespace

bool has_avx2() { return known_sets().avx2; }
bool has_avx512() { return known_sets().avx512; }

OKAPIX_TARGET_AVX2 __attribute__((flatten)) LineWalk walk_avx2(const Walk& walk) {
  return walk_chunks<Avx2Chunks>(walk);
}

}  // namespace okapix::walk_parts
#endif
