// Finding the reads of a run in batches; see read_cutter.h.
#include "okapix/read/read_cutter.h"

#include "okapix/read/line_walk_parts.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if OKAPIX_AVX2_WALK
#include <immintrin.h>
#endif

namespace okapix {
namespace {

// The position of the lowest bit of x, any value when x is 0.
inline unsigned lowest_bit(std::uint64_t x) {
  return static_cast<unsigned>(__builtin_ctzll(x | std::uint64_t{1} << 63));
}

// How a batch looks at 64 bytes: feeds() gives bit i for a line feed at
// data[i] and sets zero where one of the bytes is a zero byte; count() the
// number of bits set. With SSE2 (every x86-64 processor) or plain code:
struct BaselineChunks {
  static std::uint64_t feeds(const char* data, bool& zero) {
#if defined(__SSE2__)
    const __m128i line_feed = _mm_set1_epi8('\n');
    __m128i part[4];
    std::uint64_t feeds = 0;
    for (int k = 0; k < 4; ++k) {
      part[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * k));
      feeds |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(
                   _mm_movemask_epi8(_mm_cmpeq_epi8(part[k], line_feed))))
               << (16 * k);
    }
    const __m128i least =
        _mm_min_epu8(_mm_min_epu8(part[0], part[1]), _mm_min_epu8(part[2], part[3]));
    zero = _mm_movemask_epi8(_mm_cmpeq_epi8(least, _mm_setzero_si128())) != 0;
    return feeds;
#else
    std::uint64_t feeds = 0;
    zero = false;
    for (int i = 0; i < 64; ++i) {
      feeds |= static_cast<std::uint64_t>(data[i] == '\n') << i;
      zero = zero || data[i] == '\0';
    }
    return feeds;
#endif
  }
  // Without the library call that __builtin_popcountll() becomes where the
  // processor is not known to count bits itself.
  static std::uint32_t count(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<std::uint32_t>((x * 0x0101010101010101u) >> 56);
  }
};

#if OKAPIX_AVX2_WALK
// With AVX2 and the bit instructions that come with it, where the processor
// has them (walk_parts::has_avx2()).
struct Avx2Chunks {
  OKAPIX_TARGET_AVX2 static std::uint64_t feeds(const char* data, bool& zero) {
    const __m256i line_feed = _mm256_set1_epi8('\n');
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32));
    const auto low_feeds =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, line_feed)));
    const auto high_feeds =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, line_feed)));
    const __m256i zeros = _mm256_cmpeq_epi8(_mm256_min_epu8(low, high), _mm256_setzero_si256());
    zero = !_mm256_testz_si256(zeros, zeros);
    return low_feeds | static_cast<std::uint64_t>(high_feeds) << 32;
  }
  OKAPIX_TARGET_AVX2 static std::uint32_t count(std::uint64_t x) {
    return static_cast<std::uint32_t>(__builtin_popcountll(x));
  }
};
#endif

// The ends of the reads from base on, up to limit, as offsets from base
// plus one, into ends; returns how many. Stops at 64 bytes that hold a zero
// byte or that the last read found runs past max_bytes into, and at the
// last 64 bytes before limit.
template <typename Chunks>
__attribute__((always_inline)) inline std::uint32_t note_ends(const char* base, const char* limit,
                                                              std::size_t max_bytes,
                                                              std::uint16_t* ends) {
  const char* last_end = base;  // of the reads found so far
  std::uint32_t count = 0;
  for (const char* chunk = base; limit - chunk >= 64; chunk += 64) {
    bool zero = false;
    const std::uint64_t feeds = Chunks::feeds(chunk, zero);
    if (zero) break;
    // A line that would be longer than a read is left to measure_read().
    const char* first_end = feeds != 0 ? chunk + lowest_bit(feeds) + 1 : chunk + 64;
    if (static_cast<std::size_t>(first_end - last_end) > max_bytes) break;
    // Four ends at once, with no test of how many there are; the rest, if
    // any, one by one.
    const auto at = static_cast<unsigned>(chunk - base) + 1;
    std::uint64_t rest = feeds;
    for (std::uint32_t k = 0; k < 4; ++k) {
      ends[count + k] = static_cast<std::uint16_t>(at + lowest_bit(rest));
      rest &= rest - 1;
    }
    for (std::uint32_t k = count + 4; rest != 0; ++k, rest &= rest - 1) {
      ends[k] = static_cast<std::uint16_t>(at + lowest_bit(rest));
    }
    count += Chunks::count(feeds);
    if (feeds != 0) last_end = chunk + 64 - __builtin_clzll(feeds);
  }
  return count;
}

std::uint32_t note_ends_baseline(const char* base, const char* limit, std::size_t max_bytes,
                                 std::uint16_t* ends) {
  return note_ends<BaselineChunks>(base, limit, max_bytes, ends);
}

#if OKAPIX_AVX2_WALK
OKAPIX_TARGET_AVX2 std::uint32_t note_ends_avx2(const char* base, const char* limit,
                                                std::size_t max_bytes, std::uint16_t* ends) {
  return note_ends<Avx2Chunks>(base, limit, max_bytes, ends);
}
#endif

}  // namespace

bool ReadCutter::next_batch() {
  if (next_ == end_) return false;
  base_ = next_;
  taken_ = 0;
  measured_ = false;
  const auto left = static_cast<std::size_t>(end_ - next_);
  const char* const limit = next_ + (left < kBatchBytes ? left : kBatchBytes);
#if OKAPIX_AVX2_WALK
  const bool avx2 = instructions_ != WalkInstructions::kBaseline &&
                    instructions_ != WalkInstructions::kPlain && walk_parts::has_avx2();
  std::uint32_t count = avx2 ? note_ends_avx2(base_, limit, max_bytes_, ends_)
                             : note_ends_baseline(base_, limit, max_bytes_, ends_);
#else
  std::uint32_t count = note_ends_baseline(base_, limit, max_bytes_, ends_);
#endif
  if (count == 0) {
    const ReadExtent read = measure_read(next_, left < max_bytes_ ? left : max_bytes_);
    ends_[0] = static_cast<std::uint16_t>(read.size);
    count = 1;
    measured_ = true;
    measured_visible_ = read.visible;
  }
  count_ = count;
  return true;
}

}  // namespace okapix
