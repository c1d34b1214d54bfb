// The rules of a personal file's reads, their quick forms against the plain
// ones: the element-pattern search against the substring search, pattern by
// pattern, and the quick test of the usual header line against every rule.
#include "okapix/index/personal_rules.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace okapix {
namespace {

constexpr std::size_t kMaxLine = 92;

// The line at the start of text: up to and including its line feed, or all
// of text.
std::string_view first_line(std::string_view text) {
  std::size_t lf = text.find('\n');
  return lf == std::string_view::npos ? text : text.substr(0, lf + 1);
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
