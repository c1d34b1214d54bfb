// The built OKAPIX run in temporary data directories: command line, messages,
// and the index file it writes, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "okapix_texts.h"
#include "test_support.h"

namespace {

using testing_support::ProgramResult;
using testing_support::TempDataDir;

const std::string& kVersion = okapix_testing::kBanner;
using okapix_testing::kUsage;
const std::string kScanning = "\nSCANNING FILE...\n";
const std::string kSuccessTail = "CREATING .FAT FILE, please wait...\nSCANNING FINISHED\n";
const std::string kUnsorted =
    "\nWARNING: This file is not sorted by increasing A.\nSorted files are faster.\n";

ProgramResult okapix(const TempDataDir& dir, const std::vector<std::string>& arguments) {
  return testing_support::run_program(OKAPIX_BINARY, arguments, dir.path());
}

// The index file as expected from a personal file's bytes, computed the plain
// way (one pass, byte by byte) to check the program's block reading against.
struct ExpectedIndex {
  std::uint8_t type = 1;
  std::uint16_t lignes = 0;
  std::int32_t cheksum = 0;
  std::vector<std::int32_t> pos = std::vector<std::int32_t>(300, -1);
};

std::uint32_t u32_at(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
  return value;
}

void expect_index(const std::string& fat, const ExpectedIndex& expected) {
  ASSERT_EQ(fat.size(), 1207u);
  EXPECT_EQ(static_cast<std::uint8_t>(fat[0]), expected.type) << "TYPE";
  EXPECT_EQ(static_cast<std::uint8_t>(fat[1]) | (static_cast<std::uint8_t>(fat[2]) << 8),
            expected.lignes)
      << "LIGNES";
  EXPECT_EQ(static_cast<std::int32_t>(u32_at(fat, 3)), expected.cheksum) << "cheksum";
  for (int a = 1; a <= 300; ++a) {
    EXPECT_EQ(static_cast<std::int32_t>(u32_at(fat, 4 * a + 3)), expected.pos[a - 1])
        << "POS of A = " << a;
  }
}

std::int32_t signed_sum(const std::string& bytes) {
  std::uint32_t sum = 0;
  for (char c : bytes)
    sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
  return static_cast<std::int32_t>(sum);
}

TEST(OkapixCommandLine, BadArgumentsShowTheUsageBlockAndOpenNothing) {
  struct Case {
    std::vector<std::string> arguments;
  };
  // A name that ends in a separator would name the file ".per".
  const Case cases[] = {{{}},        {{"a", "b"}}, {{"x.per"}}, {{"x."}}, {{"."}},
                        {{"a.b.c"}}, {{"/"}},      {{"\\"}},    {{"//"}}, {{"x/"}}};
  for (const Case& c : cases) {
    TempDataDir dir;
    dir.write("personal/x.per", "$(1 H)\r\n");
    dir.write("personal/.per", "$(1 H)\r\n");
    dir.write("personal/x/.per", "$(1 H)\r\n");
    ProgramResult result = okapix(dir, c.arguments);
    EXPECT_EQ(result.output, kVersion + kUsage) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"personal", "personal/.per", "personal/x",
                                                    "personal/x.per", "personal/x/.per"}));
  }
}

TEST(OkapixCommandLine, QuestionMarkShowsHelpBeforeTheFullStopTest) {
  const std::string help =
      "OKAPIX: personal files and colour charts for TABULON\n"
      "The software TABULON can be used with personnal files. For that, the user\n"
      "has to creat an ASCII file which contains Asymb of the nucleus, then the\n"
      "text corresponding to that nucleus.\n"
      "\n"
      "When a personnal file is too big, the time for searching a nucleus can be\n"
      "long. This program creats a second file useful to speed up the searching.\n"
      "\n"
      "To get an optimized speed, it is asked to write the personnal file by\n"
      "increasing A.\n";
  for (std::string argument : {"?", "?x.per", "??"}) {
    TempDataDir dir;
    ProgramResult result = okapix(dir, {argument});
    // Piped output: no screen clearing, so the version line stays.
    EXPECT_EQ(result.output, kVersion + help + kUsage) << argument;
    EXPECT_EQ(result.status, 0);
  }
}

TEST(OkapixCommandLine, MissingFilesNameTheChartSourcePath) {
  TempDataDir dir;
  dir.make_dir("personal");
  ProgramResult result = okapix(dir, {"Nope"});
  // The legacy line names the .cmp only; the next says that both are missing.
  EXPECT_EQ(result.output, kVersion + "personal\\Nope.cmp DOESN'T EXIST...\n" +
                               okapix_testing::neither_file_line(dir.path(), "personal\\Nope"));
  EXPECT_EQ(result.status, 1);
  // No directory at all: the same message, and where OKAPIX looked.
  TempDataDir empty;
  EXPECT_EQ(okapix(empty, {"x"}).output, kVersion + "personal\\x.cmp DOESN'T EXIST...\n" +
                                             okapix_testing::no_personal_folder_line(empty.path()));
}

TEST(OkapixCommandLine, ControlCharactersOfTheNameAreShownSpelledOut) {
  struct Case {
    std::string name;
    std::string shown;
  };
  const Case cases[] = {
      {"\x1b[2J\x1b]0;title\x07x", "^[[2J^[]0;title^Gx"},
      {"a\nb\rc\td\x7f", "a^Jb^Mc^Id^?"},
      {"\x9b"
       "31m",
       "M-^[31m"},  // a C1 control as a byte of its own
      {"\xc2\x9b"
       "31m",
       "M-BM-^[31m"},                                            // the same in UTF-8
      {"caf\xc3\xa9-\xe2\x82\xac", "caf\xc3\xa9-\xe2\x82\xac"},  // text stays
      {"\xc3\x81\xc4\x81", "\xc3\x81\xc4\x81"},  // continuation bytes 0x81 in letters
      {"\xff\xc3", "\xff\xc3"},                  // bytes of no sequence: no controls
  };
  for (const Case& c : cases) {
    TempDataDir dir;
    dir.make_dir("personal");
    ProgramResult result = okapix(dir, {c.name});
    const std::string shown = "personal\\" + c.shown;
    EXPECT_EQ(result.output, kVersion + shown + ".cmp DOESN'T EXIST...\nThere is neither " + shown +
                                 ".per nor " + shown + ".cmp in " +
                                 okapix_testing::shown_directory(dir.path()) +
                                 ": OKAPIX NAME indexes the personal file NAME.per of the folder "
                                 "personal, or compiles the chart source NAME.cmp there when there "
                                 "is no NAME.per.\n");
    EXPECT_EQ(result.status, 1);
  }
  // An option it lacks is named the same way.
  TempDataDir dir_for_option;
  EXPECT_TRUE(okapix(dir_for_option, {"--\x1b[2J"})
                  .output.starts_with(kVersion + "Unknown option: --^[[2J\n"));
  // The same in the messages of a run that reads the file, and in the
  // output's name.
  TempDataDir dir;
  dir.write("personal/\x1b[1m.per", "$(1 H)\r\n");
  dir.make_dir("personal/\x1b[1m.fat");
  ProgramResult result = okapix(dir, {"\x1b[1m"});
  EXPECT_EQ(result.output,
            kVersion + kScanning + "CREATING .FAT FILE, please wait...\n" +
                "ERROR: CANNOT WRITE THE FILE PERSONAL\\^[[1m.fat (Is a directory)\n");
}

// A name in UTF-8, of characters of two, three and four bytes (on Windows
// the program takes its command line as wide characters, not in the code
// page of the system, which has no "?" for them): the files of that name,
// and the messages that name it as it was typed.
TEST(OkapixCommandLine, ANameInAnyScriptIsTheFileOfThatName) {
  for (const std::string name : {"z\xC3\xBCrich", "\xE6\x97\xA5\xE6\x9C\xAC", "\xF0\x9F\x8C\x8D"}) {
    TempDataDir dir;
    dir.write("personal/" + name + ".per", "$(1 H)\r\n");
    ProgramResult result = okapix(dir, {name});
    EXPECT_EQ(result.output, kVersion + kScanning + kSuccessTail) << name;
    EXPECT_EQ(result.status, 0) << name;
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"personal", "personal/" + name + ".fat",
                                                    "personal/" + name + ".per"}))
        << name;
    result = okapix(dir, {name + name});
    EXPECT_EQ(result.output,
              kVersion + "personal\\" + name + name + ".cmp DOESN'T EXIST...\n" +
                  okapix_testing::neither_file_line(dir.path(), "personal\\" + name + name))
        << name;
  }
}

// Windows file names hold none of < > : " | ? * (it would take "*" and "?"
// as patterns, ":" as a stream of another file): a name with one is refused
// with the reason. A POSIX file system holds them, and the run goes on.
TEST(OkapixCommandLine, ANameThatTheFileSystemCannotHoldIsRefused) {
  for (const std::string name : {"a*b", "a:b", "a<b>", "a|b", "a\"b", "a?b"}) {
    TempDataDir dir;
    dir.write("personal/" + name + ".per", "$(1 H)\r\n");
    ProgramResult result = okapix(dir, {name});
    if (okapix_testing::under_wine()) {
      EXPECT_EQ(result.output, kVersion + "ERROR: CANNOT READ THE FILE personal\\" + name +
                                   ".per (Not a name that the file system can hold)\n")
          << name;
      EXPECT_EQ(result.status, 1) << name;
    } else {
      EXPECT_EQ(result.output, kVersion + kScanning + kSuccessTail) << name;
      EXPECT_TRUE(dir.exists("personal/" + name + ".fat")) << name;
    }
  }
}

TEST(OkapixCommandLine, NamesOfAnyLengthAreHandled) {
  TempDataDir dir;
  dir.make_dir("personal");
  std::string long_name(400, 'n');
  ProgramResult result = okapix(dir, {long_name});
  EXPECT_EQ(result.output,
            kVersion + "personal\\" + long_name + ".cmp DOESN'T EXIST...\n" +
                okapix_testing::neither_file_line(dir.path(), "personal\\" + long_name));
  EXPECT_EQ(result.status, 1);
  // The longest name a file system takes is indexed like any other.
  std::string name(251, 'k');
  dir.write("personal/" + name + ".per", "$(40 K)\n");
  result = okapix(dir, {name});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(dir.read("personal/" + name + ".fat").size(), 1207u);
}

TEST(OkapixIndexing, LineEndsAndLineCounts) {
  struct Case {
    const char* name;
    std::string text;
    std::uint16_t lignes;
  };
  const Case cases[] = {
      {"CR LF", "$(1 H)\r\ntext\r\n", 3},
      {"LF", "$(1 H)\ntext\n", 3},
      {"no final line end", "$(1 H)\ntext", 3},
      {"empty lines", "\n\n$(1 H)\n\n", 5},
      {"CR only is no line end", "$(1 H)\rtext\r", 2},
  };
  for (const Case& c : cases) {
    TempDataDir dir;
    dir.write("personal/e.per", c.text);
    ProgramResult result = okapix(dir, {"e"});
    EXPECT_EQ(result.status, 0) << c.name << result.output;
    ExpectedIndex expected;
    expected.lignes = c.lignes;
    expected.cheksum = signed_sum(c.text);
    expected.pos[0] = static_cast<std::int32_t>(c.text.find("$(1"));
    SCOPED_TRACE(c.name);
    expect_index(dir.read("personal/e.fat"), expected);
  }
}

// Personal files and the index each gives: its type (1 when sorted by
// A), the line count, the checksum and the offset of the first entry of
// each A, worked out by hand.
TEST(OkapixIndexing, EachFileGivesItsIndex) {
  const std::string sorted =
      "$(1 H) hydrogen\r\n"    // offset 0
      "some text\r\n"          // 17
      "$(12 C) carbon\r\n"     // 28
      "more about carbon\r\n"  // 44
      "$(12 C) again\r\n"      // 63: same A, keeps the first position
      "$(299 Xe) last\r\n"     // 78
      "trailing text";         // 94: no line end
  const std::string unsorted = "$(12 C)\n$(4 He)\n$(12 C)\n$(4 He)\n";
  // 0xE9 adds -23; what follows a zero byte in a line is not seen, though the
  // read still runs to the line feed, so the next line's position is true.
  const std::string signed_bytes =
      "caf\xE9\r\n" + std::string("hidden\0", 7) + std::string(200, 'x') + "\r\n";
  // A line of 400 bytes hidden behind zero bytes: reads of 298 and 102
  // bytes, each a line of its own for the count.
  const std::string long_line = std::string("a\0", 2) + std::string(296, 'y') +
                                std::string("\0", 1) + std::string(100, 'y') + "\n";
  struct Case {
    const char* name;
    std::string text;
    std::string output;  // after the banner and SCANNING FILE...
    std::uint8_t type;
    std::uint16_t lignes;
    std::int32_t cheksum;
    std::vector<std::pair<int, std::int32_t>> positions;  // A, offset
  };
  const Case cases[] = {
      // Seven lines, plus the read that meets the end.
      {"sorted", sorted, kSuccessTail, 1, 8, signed_sum(sorted), {{1, 0}, {12, 28}, {299, 78}}},
      {"unsorted: a warning, and indexed all the same",
       unsorted,
       kUnsorted + kSuccessTail,
       0,
       5,
       signed_sum(unsorted),
       {{12, 0}, {4, 8}}},
      {"bytes taken as signed, up to a zero byte",
       signed_bytes + "$(7 Li)\r\n",
       kSuccessTail,
       1,
       4,
       signed_sum("caf\xE9\r\n") + signed_sum("hidden") + signed_sum("$(7 Li)\r\n"),
       {{7, static_cast<std::int32_t>(signed_bytes.size())}}},
      {"long reads split at 298 bytes, with true offsets",
       long_line + "$(9 Be)\n",
       kSuccessTail,
       1,
       4,
       signed_sum("a") + signed_sum("$(9 Be)\n"),
       {{9, static_cast<std::int32_t>(long_line.size())}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDataDir dir;
    dir.write("personal/x.per", c.text);
    ProgramResult result = okapix(dir, {"x"});
    EXPECT_EQ(result.output, kVersion + kScanning + c.output);
    EXPECT_EQ(result.status, 0);
    ExpectedIndex expected;
    expected.type = c.type;
    expected.lignes = c.lignes;
    expected.cheksum = c.cheksum;
    for (auto [a, offset] : c.positions) expected.pos[static_cast<std::size_t>(a - 1)] = offset;
    expect_index(dir.read("personal/x.fat"), expected);
    EXPECT_EQ(dir.list(),
              (std::vector<std::string>{"personal", "personal/x.fat", "personal/x.per"}));
  }
  EXPECT_EQ(signed_sum("\xE9"), -23);
}

TEST(OkapixIndexing, MixedCaseNamesAndDirectoriesAreOneFile) {
  TempDataDir dir;
  dir.write("Personal/CARBON.PER", "$(12 C)\r\n");
  dir.write("Personal/Carbon.FAT", "old index");
  ProgramResult result = okapix(dir, {"carbon"});
  EXPECT_EQ(result.status, 0) << result.output;
  // The existing index file is replaced under its own spelling.
  EXPECT_EQ(dir.list(),
            (std::vector<std::string>{"Personal", "Personal/CARBON.PER", "Personal/Carbon.FAT"}));
  EXPECT_EQ(dir.read("Personal/Carbon.FAT").size(), 1207u);
  // A new index file gets the name as written.
  dir.write("PERSONAL/N14.per", "$(14 N)\r\n");
  EXPECT_EQ(okapix(dir, {"N14"}).status, 0);
  EXPECT_TRUE(dir.exists("PERSONAL/N14.fat"));
}

TEST(OkapixIndexing, PersonalFileWinsOverAChartSource) {
  TempDataDir dir;
  dir.write("personal/both.per", "$(1 H)\n");
  dir.write("personal/both.cmp", "not a chart source");
  ProgramResult result = okapix(dir, {"both"});
  EXPECT_EQ(result.output, kVersion + kScanning + kSuccessTail);
  EXPECT_FALSE(dir.exists("personal/both.bin"));
}

// Lines that break a rule: the message, with the true line number, and the
// line that says why, which names the line again (its words for each rule:
// tests/chart/line_hint_test.cpp).
TEST(OkapixScanErrors, EachRuleHasItsMessage) {
  const std::string good = "$(1 H)\r\n";
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  const std::string too_long = "\nLINE TOO LONG, ERREUR IN LINE ";
  const std::string unknown = "\nUNKNOWN SYMBOL, ERREUR IN LINE ";
  const Case cases[] = {
      {"no closing parenthesis", good + "$(12 C\r\n", "ERREUR IN LINE 2"},
      {"text marker without parenthesis", "$T(title\r\n" + good, "ERREUR IN LINE 1"},
      {"later text marker without parenthesis", good + "see $T(x\r\n", "ERREUR IN LINE 2"},
      {"91 characters and CR LF", good + std::string(91, 'x') + "\r\n", too_long + "2"},
      {"92 characters and LF", good + std::string(92, 'x') + "\n", too_long + "2"},
      {"93 characters, no line end", good + std::string(93, 'x'), too_long + "2"},
      {"text marker line of 69 and CR LF", good + "$T()" + std::string(65, 'x') + "\r\n",
       too_long + "2"},
      {"text marker header of 71", good + "$T()$(3 Li)" + std::string(58, 'x') + "\r\n",
       too_long + "2"},
      {"parenthesis rule before length rule", good + "$(" + std::string(100, 'x') + "\r\n",
       "ERREUR IN LINE 2"},
      {"unknown symbol", good + "$(12 Qq)\r\n", unknown + "2"},
      {"A of 0", good + "$( C)\r\n", "ERREUR IN LINE 2"},
      {"A of 300", good + "$(300 C)\r\n", "ERREUR IN LINE 2"},
      {"negative A", good + "$(-12 C)\r\n", "ERREUR IN LINE 2"},
      {"A too large for 16 bits", good + "$(65548 C)\r\n", "ERREUR IN LINE 2"},
      {"A far too large", good + "$(99999999999999999999 C)\r\n", "ERREUR IN LINE 2"},
      {"third line", good + "text\r\n" + "$(5 Qq)\r\n" + good, unknown + "3"},
      {"no entry", "just text\r\nmore\r\n", "NO INTERESTING DATA IN THIS FILE"},
      {"empty file", "", "NO INTERESTING DATA IN THIS FILE"},
      {"entry hidden behind a zero byte", std::string("x\0$(1 H)\r\n", 10),
       "NO INTERESTING DATA IN THIS FILE"},
  };
  for (const Case& c : cases) {
    TempDataDir dir;
    dir.write("personal/bad.per", c.text);
    dir.write("personal/bad.fat", "older index");
    ProgramResult result = okapix(dir, {"bad"});
    std::string output = result.output;
    if (c.message.find("ERREUR IN LINE") != std::string::npos) {
      const testing_support::LastLine why = testing_support::split_last_line(output);
      const std::string line = c.message.substr(c.message.rfind(' ') + 1);
      EXPECT_TRUE(why.line.starts_with("Line " + line + " of personal\\bad.per ")) << why.line;
      output = why.before;
    }
    EXPECT_EQ(output, kVersion + kScanning + c.message + "\n") << c.name;
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(dir.read("personal/bad.fat"), "older index") << c.name;
    EXPECT_EQ(dir.list().size(), 3u) << c.name;
  }
}

TEST(OkapixScanErrors, LengthLimitsAreInclusive) {
  struct Case {
    const char* name;
    std::string line;
  };
  const Case cases[] = {
      {"90 characters and CR LF", std::string(90, 'x') + "\r\n"},
      {"91 characters and LF", std::string(91, 'x') + "\n"},
      {"92 characters, last line", std::string(92, 'x')},
      {"text marker line of 68 and CR LF", "$T()" + std::string(64, 'x') + "\r\n"},
      {"text marker line of 69 and LF", "$T()" + std::string(65, 'x') + "\n"},
      {"text marker line of 70, last line", "$T()" + std::string(66, 'x')},
      {"text marker later in the line", "a $T()" + std::string(84, 'x') + "\r\n"},
      {"parenthesis before the marker", ") then $T(" + std::string(10, 'x') + "\r\n"},
  };
  for (const Case& c : cases) {
    TempDataDir dir;
    dir.write("personal/ok.per", "$(1 H)\r\n" + c.line);
    ProgramResult result = okapix(dir, {"ok"});
    EXPECT_EQ(result.output, kVersion + kScanning + kSuccessTail) << c.name;
  }
}

TEST(OkapixScanErrors, HeaderLinesThatPass) {
  struct Case {
    const char* line;
    int a;
  };
  // The symbol test is a substring search over the lower-cased line.
  const Case cases[] = {
      {"$(12 C)", 12},
      {"$(12 c)", 12},
      {"$( 12 C)", 12},
      {"$(+12 C)", 12},
      {"$(235 U) uranium", 235},
      {"$(23 NA)", 23},
      {"$(23Na)", 23},
      {"$(40 Xx) a word ending in n followed by a blank", 40},
      {"text first $(56 Fe)", 56},
      {"$(262 Lw)", 262},
      {"$(3 Qq) see H)", 3},
      {"$T(title) $(16 O)", 16},
  };
  for (const Case& c : cases) {
    TempDataDir dir;
    std::string text = std::string(c.line) + "\r\n";
    dir.write("personal/h.per", text);
    ProgramResult result = okapix(dir, {"h"});
    ASSERT_EQ(result.output, kVersion + kScanning + kSuccessTail) << c.line;
    ExpectedIndex expected;
    expected.lignes = 2;
    expected.cheksum = signed_sum(text);
    expected.pos[c.a - 1] = 0;
    SCOPED_TRACE(c.line);
    expect_index(dir.read("personal/h.fat"), expected);
  }
}

TEST(OkapixScanErrors, LineNumbersAreNeverWrappedAt16Bits) {
  TempDataDir dir;
  std::string text = "$(1 H)\n";
  for (int i = 2; i < 70000; ++i) text += "t\n";
  text += "$(1 Qq)\n";
  dir.write("personal/big.per", text);
  ProgramResult result = okapix(dir, {"big"});
  const testing_support::LastLine why = testing_support::split_last_line(result.output);
  EXPECT_EQ(why.before, kVersion + kScanning + "\nUNKNOWN SYMBOL, ERREUR IN LINE 70000\n");
  EXPECT_TRUE(why.line.starts_with("Line 70000 of ")) << why.line;
  // In the file, LIGNES stays modulo 65536.
  text.resize(text.size() - 8);
  dir.write("personal/big.per", text);
  result = okapix(dir, {"big"});
  ASSERT_EQ(result.status, 0);
  std::string fat = dir.read("personal/big.fat");
  EXPECT_EQ(static_cast<std::uint8_t>(fat[1]) | (static_cast<std::uint8_t>(fat[2]) << 8),
            70000 % 65536);
}

TEST(OkapixIndexing, BundledExampleIndexes) {
  TempDataDir dir;
  dir.write("personal/nuclides.per",
            testing_support::read_file(std::string(COMPANIONS_SOURCE_DIR) +
                                       "/examples/data/personal/nuclides.per"));
  ProgramResult result = okapix(dir, {"nuclides"});
  EXPECT_EQ(result.output, kVersion + kScanning + kSuccessTail);
  std::string fat = dir.read("personal/nuclides.fat");
  ASSERT_EQ(fat.size(), 1207u);
  EXPECT_EQ(fat[0], 1);  // sorted by A
}

}  // namespace
