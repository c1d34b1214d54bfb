// Measuring one read; see read_rule.h.
#include "okapix/text/read_rule.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace okapix {
namespace {

// The bytes [i, limit) of the read one by one, visible being its first zero
// byte as far as the bytes before i tell (limit where none was found).
ReadExtent measure_from(const char* data, std::size_t i, std::size_t limit, std::size_t visible) {
  for (; i < limit; ++i) {
    if (data[i] == '\0' && visible == limit) visible = i;
    if (data[i] == '\n') {
      std::size_t size = i + 1;
      return {size, visible < size ? visible : size};
    }
  }
  return {limit, visible};
}

}  // namespace

ReadExtent measure_read_plain(const char* data, std::size_t limit) {
  return measure_from(data, 0, limit, limit);
}

ReadExtent measure_read(const char* data, std::size_t limit) {
  std::size_t i = 0;
  std::size_t visible = limit;  // the first zero byte, as far as it is known
#if defined(__SSE2__)
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  if (limit >= 32) {
    // Most lines are shorter than 32 bytes: one test for them.
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16));
    auto feeds = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, line_feed))) |
                 static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, line_feed)))
                     << 16;
    auto zeros = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, zero))) |
                 static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, zero))) << 16;
    if (feeds != 0) {
      std::size_t size = static_cast<std::size_t>(__builtin_ctz(feeds)) + 1;
      zeros &= feeds ^ (feeds - 1);  // the bytes up to the first line feed
      return {size, zeros != 0 ? static_cast<std::size_t>(__builtin_ctz(zeros)) : size};
    }
    if (zeros != 0) visible = static_cast<std::size_t>(__builtin_ctz(zeros));
    i = 32;
  }
  for (; i + 16 <= limit; i += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    auto feeds = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, line_feed)));
    auto zeros = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
    if (feeds != 0) {
      std::size_t size = i + static_cast<std::size_t>(__builtin_ctz(feeds)) + 1;
      zeros &= feeds ^ (feeds - 1);  // the bytes up to the first line feed
      if (visible == limit && zeros != 0) {
        visible = i + static_cast<std::size_t>(__builtin_ctz(zeros));
      }
      return {size, visible < size ? visible : size};
    }
    if (visible == limit && zeros != 0)
      visible = i + static_cast<std::size_t>(__builtin_ctz(zeros));
  }
#endif
  return measure_from(data, i, limit, visible);
}

}  // namespace okapix
