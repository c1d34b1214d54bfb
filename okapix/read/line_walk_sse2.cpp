// The walk's loop over whole chunks with SSE2, which every x86-64 processor
// has; elsewhere the plain code walks the whole run.
#include "okapix/read/line_walk_parts.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "okapix/read/line_walk_loop.h"
#endif

namespace okapix::walk_parts {

#if defined(__SSE2__)
namespace {

// A chunk as four 16-byte vectors. The sum is kept as the sum of the bytes
// with their top bit flipped, taken as unsigned values: each is its signed
// value plus 128.
class Sse2Chunks {
 public:
  explicit Sse2Chunks(char stop) : stop_(_mm_set1_epi8(stop)) {}

  std::uint64_t take(const char* data, bool& clear) {
    __m128i bytes[4];
    load(data, bytes);
    const __m128i top_bit = _mm_set1_epi8(static_cast<char>(0x80));
    __m128i stops = _mm_setzero_si128();
    for (const __m128i& part : bytes) {
      flipped_ =
          _mm_add_epi64(flipped_, _mm_sad_epu8(_mm_xor_si128(part, top_bit), _mm_setzero_si128()));
      least_ = _mm_min_epu8(least_, part);
      stops = _mm_or_si128(stops, _mm_cmpeq_epi8(part, stop_));
    }
    clear = _mm_movemask_epi8(stops) == 0;
    return bits(bytes, _mm_set1_epi8('\n'));
  }
  std::uint64_t look(const char* data, bool& zero) {
    __m128i bytes[4];
    load(data, bytes);
    const __m128i least =
        _mm_min_epu8(_mm_min_epu8(bytes[0], bytes[1]), _mm_min_epu8(bytes[2], bytes[3]));
    zero = _mm_movemask_epi8(_mm_cmpeq_epi8(least, _mm_setzero_si128())) != 0;
    return bits(bytes, _mm_set1_epi8('\n'));
  }
  std::uint64_t stops(const char* data) {
    __m128i bytes[4];
    load(data, bytes);
    return bits(bytes, stop_);
  }
  bool zero_taken() const {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(least_, _mm_setzero_si128())) != 0;
  }
  std::uint32_t sum(std::size_t bytes) {
    alignas(16) std::uint64_t halves[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(halves), flipped_);
    flipped_ = _mm_setzero_si128();
    least_ = _mm_set1_epi8(static_cast<char>(0xFF));
    return static_cast<std::uint32_t>(halves[0] + halves[1] - 128 * std::uint64_t{bytes});
  }
  static std::uint64_t first(std::uint64_t x) { return trailing_zeros(x); }
  static std::uint64_t last(std::uint64_t x) { return leading_zeros(x); }
  static std::int64_t count(std::uint64_t x) { return count_bits(x); }

 private:
  static void load(const char* data, __m128i (&bytes)[4]) {
    for (int i = 0; i < 4; ++i) {
      bytes[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i));
    }
  }
  static std::uint64_t bits(const __m128i (&bytes)[4], __m128i c) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
      bits |= static_cast<std::uint64_t>(
                  static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes[i], c))))
              << (16 * i);
    }
    return bits;
  }

  __m128i stop_;
  __m128i flipped_ = _mm_setzero_si128();
  __m128i least_ = _mm_set1_epi8(static_cast<char>(0xFF));
};

}  // namespace

__attribute__((flatten)) LineWalk walk_sse2(const Walk& walk) {
  return walk_chunks<Sse2Chunks>(walk);
}

#else

LineWalk walk_sse2(const Walk& walk) {
  Stops stops;
  return finish_walk(walk, Place{walk.begin, 0, 0, 0}, stops);
}

#endif

}  // namespace okapix::walk_parts
