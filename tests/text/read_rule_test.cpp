// The rule of one read, measured three ways against a plain model: up to and
// including the first line feed among the bytes that may be read, else all
// of them; its visible bytes end at its first zero byte. measure_read()
// takes sixteen bytes at a time where SSE2 is there, measure_read_plain()
// one byte after the other over the whole read, read_size() the size alone.
#include "okapix/text/read_rule.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace okapix {
namespace {

ReadExtent model_read(std::string_view bytes, std::size_t limit) {
  std::size_t size = 0;
  while (size < limit && bytes[size++] != '\n') {
  }
  const std::size_t zero = bytes.substr(0, size).find('\0');
  return {size, zero == std::string_view::npos ? size : zero};
}

void expect_all_measure(std::string_view bytes, std::size_t limit, const std::string& what) {
  const ReadExtent expected = model_read(bytes, limit);
  const ReadExtent fast = measure_read(bytes.data(), limit);
  const ReadExtent plain = measure_read_plain(bytes.data(), limit);
  EXPECT_EQ(fast.size, expected.size) << what;
  EXPECT_EQ(fast.visible, expected.visible) << what;
  EXPECT_EQ(plain.size, expected.size) << what;
  EXPECT_EQ(plain.visible, expected.visible) << what;
  EXPECT_EQ(read_size(bytes.data(), limit, limit), expected.size) << what;
}

// A line feed at every place of reads of every length around the 16 and 32
// bytes that the vector loop takes at once and the longest read, with or
// without a zero byte before it, after it or none; the bytes past the limit
// are line feeds and zero bytes that no read may take.
TEST(ReadRule, EveryWayMeasuresAsThePlainModel) {
  for (std::size_t limit : {1, 2, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 65, 197, 198, 298}) {
    for (std::size_t feed = 0; feed <= limit; ++feed) {  // feed == limit: none within it
      for (std::size_t zero : {std::size_t{0}, feed / 2, feed + 1, limit + 1}) {
        std::string bytes(limit, 'x');
        if (feed < limit) bytes[feed] = '\n';
        if (zero < limit && zero != feed) bytes[zero] = '\0';
        bytes += std::string(16, '\n') + std::string(16, '\0');
        expect_all_measure(bytes, limit,
                           "limit " + std::to_string(limit) + ", line feed at " +
                               std::to_string(feed) + ", zero at " + std::to_string(zero));
        if (testing::Test::HasFailure()) return;
      }
    }
  }
}

// Random bytes of few kinds, at every distance from a 16-byte boundary.
TEST(ReadRule, RandomReadsMeasureAsThePlainModel) {
  std::mt19937_64 random(20260301);
  const char kinds[] = {'a', 'b', '\r', '\n', '\0', '$'};
  for (int round = 0; round < 20000; ++round) {
    const std::size_t limit = 1 + random() % 300;
    const std::size_t shift = random() % 16;
    std::string storage(shift + limit + 32, 'z');
    // Mostly letters, so that lines of every length occur.
    for (std::size_t i = shift; i < shift + limit; ++i) {
      storage[i] = random() % 40 == 0 ? kinds[random() % std::size(kinds)] : 'a';
    }
    expect_all_measure(std::string_view(storage).substr(shift), limit,
                       "round " + std::to_string(round));
    if (testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace okapix
