// The parts of the indexer's fast path, against plain versions of what they
// stand for: the walk over many lines at once (with both instruction sets,
// which must walk alike), the element-pattern search, and the reads that a
// run of whole reads holds.
#include "okapix/text/line_walk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "okapix/index/personal_rules.h"
#include "okapix/index/personal_scanner.h"

namespace okapix {
namespace {

constexpr std::size_t kMaxLine = 92;

// Lines of random lengths (some over the limit), some holding "$" or a zero
// byte, some without line feed at the end.
std::string random_run(std::mt19937_64& random) {
  std::string run;
  std::size_t lines = random() % 400;
  for (std::size_t i = 0; i < lines; ++i) {
    std::size_t length = random() % 100 < 97 ? random() % 93 : 93 + random() % 400;
    std::string line;
    for (std::size_t k = 0; k < length; ++k) line.push_back(static_cast<char>('a' + random() % 26));
    if (!line.empty() && random() % 10 == 0) line[random() % line.size()] = '$';
    if (!line.empty() && random() % 10 == 0) line[random() % line.size()] = '$';
    // Now and then a line of stop bytes, more than a chunk's usual few.
    if (random() % 50 == 0) line.assign(line.size(), '$');
    if (!line.empty() && random() % 200 == 0) line[random() % line.size()] = '\0';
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
  RecordingStopLines(std::string_view run, std::uint64_t refuse_seed)
      : run_(run), refuse_(refuse_seed) {}

  bool take(const char* start) override {
    taken.push_back(static_cast<std::size_t>(start - run_.data()));
    std::size_t at = taken.back();
    EXPECT_TRUE(at == 0 || run_[at - 1] == '\n') << at;
    std::string_view line = first_line(run_.substr(at));
    EXPECT_LE(line.size(), kMaxLine) << at;
    EXPECT_EQ(line.find('\0'), std::string_view::npos) << at;
    return refuse_() % 50 != 0;
  }

  std::vector<std::size_t> taken;

 private:
  std::string_view run_;
  std::mt19937_64 refuse_;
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

std::uint32_t plain_signed_sum(std::string_view bytes) {
  std::uint32_t sum = 0;
  for (char c : bytes) sum += static_cast<std::uint32_t>(static_cast<signed char>(c));
  return sum;
}

TEST(LineWalk, BothInstructionSetsWalkAliveAndTakeOnlyGoodLines) {
  std::mt19937_64 random(20240501);
  for (int round = 0; round < 3000; ++round) {
    std::string run = random_run(random);
    // Behind the run, bytes that the walk must not take for its own.
    std::string storage = run + std::string(64, '\0');
    const char* begin = storage.data();
    const char* limit = begin + run.size();
    std::uint64_t seed = random();
    std::string_view walked(begin, run.size());

    RecordingStopLines best_lines(walked, seed);
    LineWalk best = walk_lines(begin, limit, kMaxLine, '$', best_lines, WalkInstructions::kBest);
    RecordingStopLines base_lines(walked, seed);
    LineWalk base =
        walk_lines(begin, limit, kMaxLine, '$', base_lines, WalkInstructions::kBaseline);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(best.end, base.end);
    ASSERT_EQ(best.signed_sum, base.signed_sum);
    ASSERT_EQ(best.lines, base.lines);
    ASSERT_EQ(best.finished, base.finished);
    ASSERT_EQ(best_lines.taken, base_lines.taken);

    // What was taken: whole lines before end, each short and without zero
    // byte, those holding "$" handed on once and in order.
    auto end = static_cast<std::size_t>(best.end - begin);
    ASSERT_EQ(best.finished, end == run.size());
    std::int64_t lines = 0;
    std::vector<std::size_t> dollar_lines;
    bool at_line_start = end == 0 || end == run.size();
    for (auto [start, stop] : lines_of(run)) {
      if (start == end) at_line_start = true;
      if (stop > end) {
        // The first line not taken, or one after it: none was handed on,
        // but for the line at end when it holds a zero byte.
        continue;
      }
      ++lines;
      std::string_view line = std::string_view(run).substr(start, stop - start);
      ASSERT_LE(line.size(), kMaxLine) << start;
      ASSERT_EQ(line.find('\0'), std::string_view::npos) << start;
      if (line.find('$') != std::string_view::npos) dollar_lines.push_back(start);
    }
    ASSERT_TRUE(at_line_start) << end;
    EXPECT_EQ(best.lines, lines);
    EXPECT_EQ(best.signed_sum, plain_signed_sum(std::string_view(run).substr(0, end)));
    std::vector<std::size_t> handed = best_lines.taken;
    if (!best.finished && !handed.empty() && handed.back() >= end) {
      // Only a line at end, refused, or left for a zero byte in it.
      ASSERT_EQ(handed.back(), end);
      handed.pop_back();
    }
    EXPECT_EQ(handed, dollar_lines);
    if (!best.finished) {
      // The walk stopped for a reason at or after end: the line there, or a
      // zero byte in the chunk of 64 bytes in which that line runs on (so at
      // most 91 + 64 bytes after end).
      std::string_view rest = std::string_view(run).substr(end);
      std::string_view line = first_line(rest);
      bool refused = !best_lines.taken.empty() && best_lines.taken.back() == end;
      EXPECT_TRUE(refused || line.size() > kMaxLine ||
                  rest.substr(0, 155).find('\0') != std::string_view::npos)
          << "end " << end;
    }
  }
}

TEST(LineWalk, RunsWithoutLineFeedOrBytes) {
  for (std::size_t size : {0, 1, 63, 64, 65, 92, 93, 128, 300}) {
    std::string storage(size, 'x');
    storage.append(64, '\n');
    for (WalkInstructions instructions : {WalkInstructions::kBest, WalkInstructions::kBaseline}) {
      RecordingStopLines stop_lines(std::string_view(storage.data(), size), 1);
      LineWalk walk = walk_lines(storage.data(), storage.data() + size, kMaxLine, '$', stop_lines,
                                 instructions);
      // One line without line feed: taken when it is short enough.
      EXPECT_EQ(walk.finished, size <= kMaxLine) << size;
      EXPECT_EQ(walk.lines, size > 0 && size <= kMaxLine ? 1 : 0) << size;
      EXPECT_EQ(walk.end, storage.data() + (size <= kMaxLine ? size : 0)) << size;
    }
  }
}

// The element test is a substring search for any of the patterns over the
// lower-cased line.
bool plainly_names_known_element(std::string_view line) {
  std::string lowered(line);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (std::string_view pattern : kElementPatternTable) {
    if (lowered.find(pattern) != std::string::npos) return true;
  }
  return false;
}

TEST(ElementPatterns, FindTheSameLinesAsTheSubstringSearch) {
  // Every string of up to four characters over an alphabet that forms and
  // breaks the patterns, then long random ones.
  const std::string alphabet = " )(hHeEnNaAxXcmMlLwWiI1$\xE9";
  std::vector<std::string> lines = {""};
  for (int length = 1; length <= 4; ++length) {
    std::vector<std::string> longer;
    for (const std::string& line : lines) {
      if (line.size() + 1 != static_cast<std::size_t>(length)) continue;
      for (char c : alphabet) longer.push_back(line + c);
    }
    lines.insert(lines.end(), longer.begin(), longer.end());
  }
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    std::string line;
    for (std::size_t k = random() % 40; k > 0; --k)
      line.push_back(alphabet[random() % alphabet.size()]);
    lines.push_back(line);
  }
  int known = 0;
  for (const std::string& line : lines) {
    bool expected = plainly_names_known_element(line);
    ASSERT_EQ(names_known_element(line), expected) << '"' << line << '"';
    known += expected ? 1 : 0;
  }
  EXPECT_GT(known, 1000);  // the alphabet forms many patterns
  EXPECT_TRUE(names_known_element("$(262 LW)"));
  EXPECT_TRUE(names_known_element("$(23 NA)"));
  EXPECT_FALSE(names_known_element("$(23 lr)"));
}

// The quick test of the usual header line finds only lines that pass every
// rule, with their A, finds the usual ones of every symbol, and gives the
// same whether the line is seen alone or running on into the next lines.
TEST(UsualEntry, AgreesWithTheRulesAloneAndRunningOn) {
  const std::string alphabet = "0123459 $()hHeExXfFcClLmM\r\n";
  std::mt19937_64 random(11);
  std::vector<std::string> lines;
  for (int i = 0; i < 200000; ++i) {
    std::string line = "$(";
    for (std::size_t k = random() % 12; k > 0; --k)
      line.push_back(alphabet[random() % alphabet.size()]);
    line += "\r\n";
    lines.push_back(line);
  }
  // The usual form, for every symbol and case, one to three digits.
  std::vector<std::pair<std::string, int>> usual_lines;
  for (std::string_view pattern : kElementPatternTable) {
    if (pattern.back() != ')') continue;
    std::string symbol(pattern.substr(pattern.front() == ' ' ? 1 : 0));
    std::string upper = symbol;
    upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
    for (auto [text, a] : {std::pair{"1", 1}, {"12", 12}, {"299", 299}, {"007", 7}}) {
      usual_lines.emplace_back(std::string("$(") + text + " " + symbol + " Name\r\n", a);
      usual_lines.emplace_back(std::string("$(") + text + " " + upper + "\n", a);
    }
  }
  for (const auto& [line, a] : usual_lines) {
    EXPECT_EQ(usual_entry(line), a) << line;
    lines.push_back(line);
  }
  int usual = 0;
  for (const std::string& line : lines) {
    int a = usual_entry(line);
    std::string_view exact = first_line(line);
    SCOPED_TRACE('"' + line + '"');
    ASSERT_EQ(usual_entry(exact), a);
    // Running on into the next lines, as the walk hands a line on.
    std::string run_on = line + "$(12 C) x\n" + std::string(100, 'y');
    ASSERT_EQ(usual_entry(std::string_view(run_on).substr(0, kMaxLine)), a);
    if (a != 0) {
      ReadCheck check = check_read(exact);
      ASSERT_EQ(check.broken, RuleBreak::kNone);
      ASSERT_EQ(check.a, a);
      ++usual;
    }
  }
  EXPECT_GT(usual, static_cast<int>(usual_lines.size()));  // and some of the random ones
}

}  // namespace
}  // namespace okapix
