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
  static_assert(kSegmentChunks * 2 <= 255);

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
    const __m128i feed = _mm_set1_epi8('\n');
    std::uint64_t feeds = 0;
    for (int i = 0; i < 4; ++i) {
      const __m128i part_feeds = _mm_cmpeq_epi8(bytes[i], feed);
      feeds_[i % 2] = _mm_sub_epi8(feeds_[i % 2], part_feeds);
      feeds |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(part_feeds)))
               << (16 * i);
    }
    return feeds;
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
  void close() {
    sum_ = _mm_add_epi64(sum_, flipped_);
    for (const __m128i& feeds : feeds_) {
      lines_ = _mm_add_epi64(lines_, _mm_sad_epu8(feeds, _mm_setzero_si128()));
    }
    give_back();
  }
  void give_back() {
    flipped_ = _mm_setzero_si128();
    feeds_[0] = feeds_[1] = _mm_setzero_si128();
    least_ = _mm_set1_epi8(static_cast<char>(0xFF));
  }
  Taken taken(std::size_t bytes) const {
    alignas(16) std::uint64_t sums[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(sums), sum_);
    alignas(16) std::uint64_t lines[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(lines), lines_);
    return Taken{static_cast<std::uint32_t>(sums[0] + sums[1] - 128 * std::uint64_t{bytes}),
                 static_cast<std::int64_t>(lines[0] + lines[1])};
  }
  static std::uint64_t first(std::uint64_t x) { return trailing_zeros(x); }
  static std::uint64_t last(std::uint64_t x) { return leading_zeros(x); }
  static std::uint64_t open_after(std::uint64_t feeds, std::uint64_t first_line) {
    return last(feeds) + (feeds == 0 ? first_line - 64 : 0);
  }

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
  __m128i flipped_ = _mm_setzero_si128();  // of the segment
  __m128i least_ = _mm_set1_epi8(static_cast<char>(0xFF));
  // The line feeds of the first and third sixteen bytes of each chunk, and
  // of the second and fourth: two a chunk at most in a lane.
  __m128i feeds_[2] = {_mm_setzero_si128(), _mm_setzero_si128()};
  __m128i sum_ = _mm_setzero_si128();  // of the run
  __m128i lines_ = _mm_setzero_si128();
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
