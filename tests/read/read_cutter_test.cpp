// The reads that a ReadCutter cuts a run into, in batches, against a plain model
// of a read: up to and including the first line feed among the first
// max_bytes bytes, else max_bytes, or what is left; its visible bytes end at
// the first zero byte.
#include "okapix/read/read_cutter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace okapix {
namespace {

struct Read {
  std::size_t start;
  std::size_t size;
  std::size_t visible;
  bool operator==(const Read&) const = default;
};

std::vector<Read> plain_reads(std::string_view run, std::size_t max_bytes) {
  std::vector<Read> reads;
  for (std::size_t at = 0; at < run.size();) {
    std::size_t size = 0;
    while (size < max_bytes && at + size < run.size() && run[at + size++] != '\n') {
    }
    std::size_t visible = run.substr(at, size).find('\0');
    reads.push_back({at, size, visible == std::string_view::npos ? size : visible});
    at += size;
  }
  return reads;
}

std::vector<Read> batched_reads(std::string_view run, std::size_t max_bytes,
                                WalkInstructions instructions) {
  ReadCutter cut(max_bytes, instructions);
  cut.reset(run.data(), run.data() + run.size());
  std::vector<Read> reads;
  const char* start = nullptr;
  ReadExtent extent{};
  while (cut.next(start, extent)) {
    reads.push_back({static_cast<std::size_t>(start - run.data()), extent.size, extent.visible});
    if (reads.size() > run.size()) break;  // a cut that stands still
  }
  return reads;
}

// Lines of every length that matters: around 64-byte chunks, around the
// read limit and over it, empty ones; some with a zero byte or CR LF; the
// last one sometimes without line feed.
std::string random_run(std::mt19937_64& random, std::size_t max_bytes) {
  static const std::size_t kLengths[] = {0, 1, 2, 3, 11, 23, 62, 63, 64, 65, 127, 128, 129};
  std::string run;
  std::size_t lines = random() % 300;
  for (std::size_t i = 0; i < lines; ++i) {
    std::size_t length = 0;
    switch (random() % 4) {
      case 0:
        length = kLengths[random() % std::size(kLengths)];
        break;
      case 1:
        length = max_bytes - 2 + random() % 4;
        break;  // the line feed is the read's last byte, or past it
      case 2:
        length = random() % (3 * max_bytes);
        break;
      default:
        length = random() % 30;
        break;
    }
    std::string line;
    for (std::size_t k = 0; k < length; ++k) line.push_back(static_cast<char>('0' + random() % 60));
    if (!line.empty() && random() % 12 == 0) line[random() % line.size()] = '\0';
    if (!line.empty() && random() % 3 == 0) line.back() = '\r';
    run += line;
    if (i + 1 < lines || random() % 3 != 0) run += '\n';
  }
  return run;
}

TEST(ReadCutter, CutsEveryRunAsTheReadsOneByOne) {
  std::mt19937_64 random(20250113);
  for (std::size_t max_bytes : {64, 198, 298}) {
    for (int round = 0; round < 1500; ++round) {
      std::string run = random_run(random, max_bytes);
      // Placed at every distance from a 64-byte boundary, with line feeds
      // and zero bytes behind it that belong to no read.
      std::size_t shift = random() % 64;
      std::string storage(shift, 'x');
      storage += run;
      storage += std::string(32, '\n') + std::string(32, '\0');
      std::string_view placed(storage.data() + shift, run.size());
      std::vector<Read> expected = plain_reads(placed, max_bytes);
      SCOPED_TRACE("max " + std::to_string(max_bytes) + ", round " + std::to_string(round));
      ASSERT_EQ(batched_reads(placed, max_bytes, WalkInstructions::kBest), expected);
      ASSERT_EQ(batched_reads(placed, max_bytes, WalkInstructions::kBaseline), expected);
    }
  }
}

TEST(ReadCutter, RunsOfOneKind) {
  struct Case {
    const char* what;
    std::string run;
  } cases[] = {
      {"empty", ""},
      {"line feeds only, more than a batch holds", std::string(5000, '\n')},
      {"one long line without line feed", std::string(1000, 'a')},
      {"zero bytes only", std::string(300, '\0')},
      {"short lines across batches",
       [] {
         std::string run;
         while (run.size() < 9000) run += "008 003 0 8\n";
         return run;
       }()},
  };
  for (const Case& c : cases) {
    for (WalkInstructions instructions : {WalkInstructions::kBest, WalkInstructions::kBaseline}) {
      EXPECT_EQ(batched_reads(c.run, 198, instructions), plain_reads(c.run, 198)) << c.what;
    }
  }
}

}  // namespace
}  // namespace okapix
