// The walk over many lines at once, with each instruction set, which must
// walk as its plain code does, against a plain model of the lines it takes.
#include "okapix/read/line_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace okapix {
namespace {

constexpr std::size_t kMaxLine = 92;

// How a random run is made: its most lines, the bound of the usual line's
// length before its line feed, and one line in how many is longer still or
// holds a zero byte.
struct RunShape {
  std::size_t most_lines;
  std::size_t usual_below;
  std::size_t one_long_in;
  std::size_t one_zero_in;
};
// Now and then a usual line of 92 bytes and its line feed: one too long.
constexpr RunShape kShortRuns{400, 93, 33, 200};
// Long enough for many segments of the vector loops and many of their
// hand-overs of stop lines before the walk stops.
constexpr RunShape kLongRuns{4000, 92, 3000, 5000};

// Lines of random lengths (some over the limit), some holding "$", a zero
// byte or bytes above 127, some without line feed at the end.
std::string random_run(std::mt19937_64& random, const RunShape& shape = kShortRuns) {
  std::string run;
  std::size_t lines = random() % shape.most_lines;
  for (std::size_t i = 0; i < lines; ++i) {
    std::size_t length =
        random() % shape.one_long_in != 0 ? random() % shape.usual_below : 93 + random() % 400;
    std::string line;
    const bool high = random() % 8 == 0;
    for (std::size_t k = 0; k < length; ++k) {
      line.push_back(static_cast<char>(high && random() % 4 == 0 ? 128 + random() % 128
                                                                 : 'a' + random() % 26));
    }
    if (!line.empty() && random() % 10 == 0) line[random() % line.size()] = '$';
    if (!line.empty() && random() % 10 == 0) line[random() % line.size()] = '$';
    // Now and then a line of stop bytes, more than a chunk's usual few.
    if (random() % 50 == 0) line.assign(line.size(), '$');
    if (!line.empty() && random() % shape.one_zero_in == 0) line[random() % line.size()] = '\0';
    if (random() % 2 == 0 && !line.empty()) line.back() = '\r';
    run += line + "\n";
  }
  if (random() % 3 == 0) run.append(random() % 120, 'z');
  return run;
}

// The line at the start of text: up to and including its line feed, or all
// of text.
std::string_view first_line(std::string_view text) {
  std::size_t lf = text.find('\n');
  return lf == std::string_view::npos ? text : text.substr(0, lf + 1);
}

// Records every line handed on, which must be whole, short and without zero
// byte; refuses some of them.
class RecordingStopLines final : public StopLines {
 public:
  RecordingStopLines(std::string_view run, std::uint64_t refuse_seed, std::uint64_t refuse_one_in)
      : run_(run), refuse_(refuse_seed), refuse_one_in_(refuse_one_in) {}

  bool take(const char* start) override {
    taken.push_back(static_cast<std::size_t>(start - run_.data()));
    std::size_t at = taken.back();
    EXPECT_TRUE(at == 0 || run_[at - 1] == '\n') << at;
    std::string_view line = first_line(run_.substr(at));
    EXPECT_LE(line.size(), kMaxLine) << at;
    EXPECT_EQ(line.find('\0'), std::string_view::npos) << at;
    return refuse_() % refuse_one_in_ != 0;
  }

  std::vector<std::size_t> taken;

 private:
  std::string_view run_;
  std::mt19937_64 refuse_;
  std::uint64_t refuse_one_in_;
};

// Takes every line handed on.
class TakingStopLines final : public StopLines {
 public:
  bool take(const char*) override { return true; }
};

// The lines of text: [start, end) pairs, the last one possibly without line
// feed.
std::vector<std::pair<std::size_t, std::size_t>> lines_of(std::string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t lf = text.find('\n', start);
    std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
    lines.emplace_back(start, end);
    start = end;
  }
  return lines;
}

// The instruction sets that this processor walks with, each held to the
// plain code (AVX-512 and AVX2 only where it has them), and all of them with
// the plain code last.
struct Instructions {
  WalkInstructions set;
  const char* name;
};

std::vector<Instructions> vector_instructions() {
  std::vector<Instructions> sets;
  for (Instructions instructions : {Instructions{WalkInstructions::kBest, "best"},
                                    Instructions{WalkInstructions::kAvx512, "AVX-512"},
                                    Instructions{WalkInstructions::kAvx2, "AVX2"},
                                    Instructions{WalkInstructions::kBaseline, "baseline"}}) {
    if (has_walk_instructions(instructions.set)) sets.push_back(instructions);
  }
  return sets;
}

std::vector<Instructions> every_instructions() {
  std::vector<Instructions> sets = vector_instructions();
  sets.push_back({WalkInstructions::kPlain, "plain"});
  return sets;
}

std::uint32_t plain_signed_sum(std::string_view bytes) {
  std::uint32_t sum = 0;
  for (char c : bytes) sum += static_cast<std::uint32_t>(static_cast<signed char>(c));
  return sum;
}

// Walks run with every instruction set, refusing one line handed on in
// refuse_one_in, and holds each to the plain code and the plain code to a
// model of the lines.
void expect_walks_as_the_plain_code(const std::string& run, std::uint64_t seed,
                                    std::uint64_t refuse_one_in) {
  // Behind the run, bytes that the walk must not take for its own.
  std::string storage = run + std::string(64, '\0');
  const char* begin = storage.data();
  const char* limit = begin + run.size();
  std::string_view walked(begin, run.size());

  RecordingStopLines plain_lines(walked, seed, refuse_one_in);
  const LineWalk plain =
      walk_lines(begin, limit, kMaxLine, '$', plain_lines, WalkInstructions::kPlain);
  for (const Instructions& instructions : vector_instructions()) {
    RecordingStopLines vector_lines(walked, seed, refuse_one_in);
    const LineWalk walk = walk_lines(begin, limit, kMaxLine, '$', vector_lines, instructions.set);
    SCOPED_TRACE(instructions.name);
    ASSERT_EQ(walk.end, plain.end);
    ASSERT_EQ(walk.signed_sum, plain.signed_sum);
    ASSERT_EQ(walk.lines, plain.lines);
    ASSERT_EQ(walk.finished, plain.finished);
    ASSERT_EQ(vector_lines.taken, plain_lines.taken);
  }
  // What was taken: whole lines before end, each short and without zero
  // byte, those holding "$" handed on once and in order.
  auto end = static_cast<std::size_t>(plain.end - begin);
  ASSERT_EQ(plain.finished, end == run.size());
  std::int64_t lines = 0;
  std::vector<std::size_t> dollar_lines;
  bool at_line_start = end == 0 || end == run.size();
  for (auto [start, stop] : lines_of(run)) {
    if (start == end) at_line_start = true;
    if (stop > end) continue;  // the line at which the walk stopped, or one after it
    ++lines;
    std::string_view line = std::string_view(run).substr(start, stop - start);
    ASSERT_LE(line.size(), kMaxLine) << start;
    ASSERT_EQ(line.find('\0'), std::string_view::npos) << start;
    if (line.find('$') != std::string_view::npos) dollar_lines.push_back(start);
  }
  ASSERT_TRUE(at_line_start) << end;
  EXPECT_EQ(plain.lines, lines);
  EXPECT_EQ(plain.signed_sum, plain_signed_sum(std::string_view(run).substr(0, end)));
  std::vector<std::size_t> handed = plain_lines.taken;
  if (!plain.finished && !handed.empty() && handed.back() >= end) {
    // Only the line at end, which was refused.
    ASSERT_EQ(handed.back(), end);
    handed.pop_back();
  }
  EXPECT_EQ(handed, dollar_lines);
  if (!plain.finished) {
    // The walk stopped at the first line that it may not take: the line
    // at end is too long, holds a zero byte or was refused.
    std::string_view line = first_line(std::string_view(run).substr(end));
    bool refused = !plain_lines.taken.empty() && plain_lines.taken.back() == end;
    EXPECT_TRUE(refused || line.size() > kMaxLine || line.find('\0') != std::string_view::npos)
        << "end " << end;
  }
}

TEST(LineWalk, EveryInstructionSetWalksAsThePlainCodeAndTakesOnlyGoodLines) {
  std::mt19937_64 random(20240501);
  for (int round = 0; round < 3000; ++round) {
    std::string run = random_run(random);
    SCOPED_TRACE("round " + std::to_string(round));
    expect_walks_as_the_plain_code(run, random(), 50);
  }
}

// Runs of thousands of lines, where the walk goes over many segments and
// hands many stop lines on at a time before a line too long, a zero byte or
// a refused line stops it, or it finishes.
TEST(LineWalk, LongRunsWalkAsThePlainCode) {
  std::mt19937_64 random(20270103);
  for (int round = 0; round < 120; ++round) {
    std::string run = random_run(random, kLongRuns);
    SCOPED_TRACE("round " + std::to_string(round));
    expect_walks_as_the_plain_code(run, random(), round % 2 == 0 ? 400 : 1u << 30);
  }
}

// The sets that the walk takes are those that the system says the
// processor has, so that the tests above hold each of them to the plain code
// on every machine that has it.
TEST(LineWalk, TakesTheInstructionSetsTheProcessorHas) {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line) && !line.starts_with("flags")) {
  }
  if (!line.starts_with("flags")) GTEST_SKIP() << "no flags in /proc/cpuinfo";
  std::istringstream words(line.substr(line.find(':') + 1));
  std::set<std::string> flags{std::istream_iterator<std::string>(words), {}};
  auto has = [&](std::initializer_list<const char*> names) {
    return std::all_of(names.begin(), names.end(),
                       [&](const char* name) { return flags.count(name) > 0; });
  };
  const bool avx2 = has({"avx2", "bmi1", "abm", "popcnt"});
  EXPECT_EQ(has_walk_instructions(WalkInstructions::kAvx2), avx2);
  EXPECT_EQ(has_walk_instructions(WalkInstructions::kAvx512), avx2 && has({"avx512f", "avx512bw"}));
  EXPECT_TRUE(has_walk_instructions(WalkInstructions::kBest));
  EXPECT_TRUE(has_walk_instructions(WalkInstructions::kBaseline));
  EXPECT_TRUE(has_walk_instructions(WalkInstructions::kPlain));
}

TEST(LineWalk, RunsWithoutLineFeedOrBytes) {
  for (std::size_t size : {0, 1, 63, 64, 65, 92, 93, 128, 300}) {
    std::string storage(size, 'x');
    storage.append(64, '\n');
    for (const Instructions& instructions : every_instructions()) {
      SCOPED_TRACE(instructions.name);
      RecordingStopLines stop_lines(std::string_view(storage.data(), size), 1, 50);
      LineWalk walk = walk_lines(storage.data(), storage.data() + size, kMaxLine, '$', stop_lines,
                                 instructions.set);
      // One line without line feed: taken when it is short enough.
      EXPECT_EQ(walk.finished, size <= kMaxLine) << size;
      EXPECT_EQ(walk.lines, size > 0 && size <= kMaxLine ? 1 : 0) << size;
      EXPECT_EQ(walk.end, storage.data() + (size <= kMaxLine ? size : 0)) << size;
    }
  }
}

// A zero byte at any place of a run of lines: every instruction set takes
// the lines before the one that holds it, and stops at that line's start,
// wherever the 64 bytes that the walk looks at fall. (Found by fuzzing: the
// plain code once stopped at an earlier line that merely ran into the same
// 64 bytes.)
TEST(LineWalk, StopsExactlyAtTheLineThatHoldsAZeroByte) {
  std::string text;
  std::vector<std::size_t> starts;
  for (std::size_t length : {7, 60, 1, 91, 30, 64, 63, 2, 88, 40, 12, 70}) {
    starts.push_back(text.size());
    text.push_back(starts.size() % 3 == 0 ? '$' : 'x');
    text.append(length - 1, 'a');
    text.push_back('\n');
  }
  for (std::size_t zero = 0; zero < text.size(); ++zero) {
    std::string storage = text;
    if (storage[zero] == '\n') continue;
    storage[zero] = '\0';
    storage.append(64, 'z');  // bytes behind the run
    std::size_t line = 0;
    while (line + 1 < starts.size() && starts[line + 1] <= zero) ++line;
    for (const Instructions& instructions : every_instructions()) {
      SCOPED_TRACE(instructions.name);
      TakingStopLines stop_lines;
      const LineWalk walk = walk_lines(storage.data(), storage.data() + text.size(), kMaxLine, '$',
                                       stop_lines, instructions.set);
      EXPECT_EQ(walk.end - storage.data(), static_cast<std::ptrdiff_t>(starts[line]))
          << "zero at " << zero;
      EXPECT_EQ(walk.lines, static_cast<std::int64_t>(line)) << "zero at " << zero;
      EXPECT_FALSE(walk.finished);
    }
  }
}

}  // namespace
}  // namespace okapix
