// The indexer against a plain model of its rules, read by read and byte by
// byte, on many generated personal files: small ones, and ones of several
// read blocks, with lines of every kind near every limit, zero bytes, long
// reads, and now and then a line that breaks a rule. Output and index file
// must be the same to the byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "dosfs/file.h"
#include "okapix/index/personal_scanner.h"
#include "okapix/okapix.h"
#include "test_support.h"

namespace {

using testing_support::TempDataDir;

struct Outcome {
  std::string output;
  int status = -1;
  std::string index;  // empty when none was written
  // After a line that breaks a rule, the line that says why begins with
  // why_start and holds why_words, the words of its rule.
  std::string why_start;
  std::string why_words;
};

void put_le(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

int plain_mass_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() &&
         std::string_view(" \t\n\v\f\r").find(text[i]) != std::string_view::npos) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min(value * 10 + (text[i] - '0'), 1000000L);
  }
  return static_cast<int>(negative ? -value : value);
}

bool plainly_names_known_element(std::string_view line) {
  std::string lowered(line);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (std::string_view pattern : okapix::kElementPatternTable) {
    if (lowered.find(pattern) != std::string::npos) return true;
  }
  return false;
}

// What OKAPIX must do with a personal file, done the plain way.
Outcome plain_index(const std::string& text) {
  Outcome outcome;
  outcome.output = "OKAPIX, VERSION 2.0\n\nSCANNING FILE...\n";
  std::int64_t line_number = 0;
  auto fail = [&](const std::string& message, std::string_view why_words = {}) {
    outcome.output += message + "\n";
    outcome.status = 1;
    if (!why_words.empty()) {
      outcome.why_start = "Line " + std::to_string(line_number) + " of personal\\gen.per ";
      outcome.why_words = why_words;
    }
    return outcome;
  };
  std::uint32_t sum = 0;
  bool sorted = true;
  int previous = 0;
  std::vector<std::int32_t> pos(300, -1);
  std::size_t at = 0;
  while (true) {
    ++line_number;
    if (at >= text.size()) break;
    std::size_t limit = std::min<std::size_t>(298, text.size() - at);
    std::size_t lf = text.find('\n', at);
    std::size_t size = lf != std::string::npos && lf - at < limit ? lf - at + 1 : limit;
    std::string_view read(text.data() + at, size);
    std::string_view line = read.substr(0, read.find('\0'));
    for (char c : line) sum += static_cast<std::uint32_t>(static_cast<signed char>(c));
    std::string number = std::to_string(line_number);
    bool entry = line.find("$(") != std::string_view::npos;
    bool text_marker_first = line.starts_with("$T(");
    if ((entry || line.find("$T(") != std::string_view::npos) &&
        line.find(')') == std::string_view::npos) {
      return fail("ERREUR IN LINE " + number, "the closing parenthesis is missing");
    }
    if (line.size() > (text_marker_first ? 70u : 92u)) {
      return fail("\nLINE TOO LONG, ERREUR IN LINE " + number, " bytes long");
    }
    if (entry) {
      if (!plainly_names_known_element(line)) {
        return fail("\nUNKNOWN SYMBOL, ERREUR IN LINE " + number, " names ");
      }
      int a = plain_mass_number(line.substr(line.find("$(") + 2));
      if (a < 1 || a > 299) return fail("ERREUR IN LINE " + number, " mass number");
      if (a < previous) sorted = false;
      previous = a;
      if (pos[a - 1] < 0) pos[a - 1] = static_cast<std::int32_t>(at);
    }
    at += size;
  }
  if (previous == 0) return fail("NO INTERESTING DATA IN THIS FILE");
  if (!sorted) {
    outcome.output +=
        "\nWARNING: This file is not sorted by increasing A.\nSorted files are faster.\n";
  }
  outcome.output += "CREATING .FAT FILE, please wait...\nSCANNING FINISHED\n";
  outcome.status = 0;
  outcome.index.push_back(sorted ? 1 : 0);
  put_le(outcome.index, static_cast<std::uint32_t>(line_number & 0xFFFF), 2);
  put_le(outcome.index, sum, 4);
  for (std::int32_t p : pos) put_le(outcome.index, static_cast<std::uint32_t>(p), 4);
  return outcome;
}

Outcome okapix_index(const std::string& text) {
  TempDataDir dir;
  dir.write("personal/gen.per", text);
  dosfs::FileSystem fs(dir.path());
  companions::CapturingConsole console;
  Outcome outcome;
  outcome.status = okapix::run({"gen"}, console, fs);
  outcome.output = console.text();
  if (dir.exists("personal/gen.fat")) outcome.index = dir.read("personal/gen.fat");
  return outcome;
}

// Personal files of every kind of line that passes, near every limit, and
// with a line that breaks a rule where asked for.
class PersonalFileMaker {
 public:
  explicit PersonalFileMaker(std::uint64_t seed, bool zero_bytes = true)
      : random_(seed), zero_bytes_(zero_bytes) {}

  std::string make(std::size_t size, bool with_fault) {
    std::string text;
    std::size_t fault_at = with_fault ? pick(size) : std::string::npos;
    while (text.size() < size) {
      if (text.size() >= fault_at) {
        text += fault_line();
        fault_at = std::string::npos;
      }
      text += line();
    }
    if (chance(30)) text += words(pick(91));  // a last line without line end
    return text;
  }

 private:
  std::size_t pick(std::size_t n) { return n == 0 ? 0 : random_() % n; }
  bool chance(int in_100) { return static_cast<int>(random_() % 100) < in_100; }

  // Text without "$", "(" or ")".
  std::string words(std::size_t length) {
    static constexpr std::string_view kText = "abcdefghijklmnopqrstuvwxyz ABCXYZ 0123456789 .,;-";
    std::string out;
    for (std::size_t i = 0; i < length; ++i) out.push_back(kText[pick(kText.size())]);
    return out;
  }

  std::string end() { return chance(70) ? "\r\n" : "\n"; }

  std::string symbol() {
    static constexpr std::string_view kSymbols[] = {"H",  "C",  "N",  "Na", "Fe", "Pb", "U",
                                                    "Lw", "Mt", "Xe", "cm", "ER", "w",  "I"};
    return std::string(kSymbols[pick(std::size(kSymbols))]);
  }

  std::string header() {
    a_ = chance(90) ? std::min(299, a_ + static_cast<int>(pick(3)))
                    : 1 + static_cast<int>(pick(299));
    return "$(" + std::to_string(a_) + " " + symbol() + ")";
  }

  std::string line() {
    int kind = static_cast<int>(pick(100));
    if (kind < 50) return words(pick(91)) + end();                   // text, up to 90 characters
    if (kind < 55) return words(80 + pick(11)) + end();              // text near the limit
    if (kind < 70) return header() + " " + words(pick(40)) + end();  // the usual header line
    if (kind < 78) {                                                 // other header lines
      static constexpr std::string_view kForms[] = {
          "$( 12 C)", "$(+7 Li)",      "see $(40 K) here", "$(23Na)",
          "$(012 C)", "$T(x) $(16 O)", "$(3 Qq) and H)",   "$(8 o) (two) $(9 B)"};
      return std::string(kForms[pick(std::size(kForms))]) + " " + words(pick(30)) + end();
    }
    if (kind < 83) return "$T(" + words(pick(64)) + ")" + end();  // text marker lines
    if (kind < 87) return words(pick(40)) + " $" + words(pick(40)) + ")" + end();  // "$" in text
    if (kind < 88) return "(" + words(pick(40)) + ") $" + end();
    if (kind < 93 && !zero_bytes_) return words(pick(91)) + end();
    if (kind < 92) {  // a zero byte: in text, after a header, in front of a long read
      std::string l = words(pick(60));
      l.insert(pick(l.size() + 1), 1, '\0');
      if (chance(40)) l = header() + l;
      if (chance(20)) l += words(150 + pick(70));  // a read of up to 298 bytes
      return l + end();
    }
    if (kind < 93) {  // reads of 298 bytes, each with a zero byte in front
      std::string l;
      for (std::size_t reads = 1 + pick(3); reads > 0; --reads) {
        std::size_t before = pick(50);
        l += words(before) + '\0' + words(297 - before);
      }
      return l + words(pick(60)) + '\0' + end();
    }
    if (kind < 97) return end();  // an empty line
    return "\r" + words(pick(50)) + "\r" + end();
  }

  std::string fault_line() {
    switch (pick(7)) {
      case 0:
        return words(91 + pick(400)) + end();  // too long
      case 1:
        return "$(12 Qq)" + end();  // no known symbol
      case 2:
        return "$(" + std::to_string(300 + pick(100)) + " C)" + end();  // A out of range
      case 3:
        return "$(12 C" + end();  // no ")"
      case 4:
        return "$T(" + words(67 + pick(10)) + ")" + end();  // text marker line too long
      case 5:
        return "$(12 C)" + words(84 + pick(10)) + end();  // header line too long
      default:
        return "$(0 C)" + end();
    }
  }

  std::mt19937_64 random_;
  bool zero_bytes_;
  int a_ = 1;
};

// Whether the file passed.
bool expect_same(const std::string& text, const std::string& what) {
  Outcome expected = plain_index(text);
  Outcome actual = okapix_index(text);
  if (!expected.why_start.empty()) {
    const testing_support::LastLine why = testing_support::split_last_line(actual.output);
    EXPECT_TRUE(why.line.starts_with(expected.why_start)) << what << ": " << why.line;
    EXPECT_NE(why.line.find(expected.why_words), std::string::npos) << what << ": " << why.line;
    actual.output = why.before;
  }
  EXPECT_EQ(actual.output, expected.output) << what;
  EXPECT_EQ(actual.status, expected.status) << what;
  EXPECT_EQ(actual.index, expected.index) << what;
  return expected.status == 0;
}

TEST(IndexerReference, SmallFilesOfEveryKindOfLine) {
  PersonalFileMaker maker(1);
  int passed = 0;
  for (int i = 0; i < 400; ++i) {
    std::size_t size = static_cast<std::size_t>(i % 40) * 97;
    bool fault = i % 4 == 0;
    passed += expect_same(maker.make(size, fault), "small file " + std::to_string(i)) ? 1 : 0;
  }
  EXPECT_GT(passed, 250);  // every file without a fault line passes, but an empty one
}

TEST(IndexerReference, FilesOfSeveralBlocks) {
  PersonalFileMaker maker(2);
  int passed = 0;
  for (int i = 0; i < 16; ++i) {
    std::size_t size = (std::size_t{200} << 10) + static_cast<std::size_t>(i) * (41 << 10);
    bool fault = i % 4 == 3;
    passed += expect_same(maker.make(size, fault), "large file " + std::to_string(i)) ? 1 : 0;
  }
  EXPECT_EQ(passed, 12);
}

TEST(IndexerReference, FilesWithoutZeroBytes) {
  // The walk's own path, many lines at a time, over whole files.
  PersonalFileMaker maker(3, false);
  for (int i = 0; i < 8; ++i) {
    std::string text = maker.make(std::size_t{300} << 10, i % 2 == 1);
    ASSERT_EQ(text.find('\0'), std::string::npos);
    bool passed = expect_same(text, "file without zero bytes " + std::to_string(i));
    EXPECT_EQ(passed, i % 2 == 0);
  }
}

}  // namespace
