// The built OKAPIX as a newcomer meets it: its own options, the bad
// arguments, and the lines that say where it is started.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/version.h"
#include "okapix_texts.h"
#include "test_support.h"

namespace {

using testing_support::ProgramResult;
using testing_support::TempDataDir;

using okapix_testing::kBanner;
using okapix_testing::kUsage;

ProgramResult okapix(const TempDataDir& dir, const std::vector<std::string>& arguments) {
  return testing_support::run_program(OKAPIX_BINARY, arguments, dir.path(), {}, true);
}

// A data directory in which every option is also the name of a personal
// file, so that an option taken as a name would leave an index behind.
void write_option_named_files(const TempDataDir& dir) {
  for (const char* name : {"--help", "-h", "--version"}) {
    dir.write(std::string("personal/") + name + ".per", "$(12 C) Carbon\r\n");
  }
}

TEST(OkapixOptions, HelpAndVersionComeBeforeAnyFile) {
  for (const char* option : {"--help", "-h"}) {
    TempDataDir dir;
    write_option_named_files(dir);
    const std::vector<std::string> before = dir.list();
    ProgramResult result = okapix(dir, {option});
    EXPECT_EQ(result.status, 0) << option;
    EXPECT_TRUE(result.output.starts_with("Usage: OKAPIX NAME\n")) << result.output;
    EXPECT_EQ(result.output.find("OKAPIX, VERSION"), std::string::npos) << option;
    // Both jobs with their files, the path rules, the exit statuses.
    for (const char* topic :
         {"personal\\NAME.per", "PERSONAL\\NAME.fat", "personal\\NAME.cmp", "personal\\NAME.bin",
          "Refdata\\Col2.if1", "letter case", "OKAPIX '?'", "Exit status:", "  2  "}) {
      EXPECT_NE(result.output.find(topic), std::string::npos) << option << ": " << topic;
    }
    EXPECT_EQ(dir.list(), before) << option;
  }

  TempDataDir dir;
  write_option_named_files(dir);
  const std::vector<std::string> before = dir.list();
  ProgramResult result = okapix(dir, {"--version"});
  EXPECT_EQ(result.output, "OKAPIX " + std::string(companions::kVersion) + "\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.list(), before);
}

TEST(OkapixOptions, BadArgumentsShowTheLegacyUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {""}, {"", ""}, {"--help", "x"}, {"--version", "--help"}};
  for (const std::vector<std::string>& arguments : cases) {
    TempDataDir dir;
    dir.write("personal/.per", "$(1 H)\r\n");
    dir.write("personal/x.per", "$(1 H)\r\n");
    const std::vector<std::string> before = dir.list();
    ProgramResult result = okapix(dir, arguments);
    EXPECT_EQ(result.output, kBanner + kUsage) << ::testing::PrintToString(arguments);
    EXPECT_EQ(result.status, 2) << ::testing::PrintToString(arguments);
    EXPECT_EQ(dir.list(), before) << ::testing::PrintToString(arguments);
  }
}

TEST(OkapixOptions, AnArgumentStartingWithTwoDashesIsAnUnknownOption) {
  // Each is also the name of a personal file, which stays unread.
  for (const char* argument : {"--bogus", "--", "--HELP", "--version=2", "--h"}) {
    TempDataDir dir;
    dir.write(std::string("personal/") + argument + ".per", "$(12 C) Carbon\r\n");
    const std::vector<std::string> before = dir.list();
    ProgramResult result = okapix(dir, {argument});
    EXPECT_EQ(result.output, kBanner + "Unknown option: " + argument + "\n" + kUsage) << argument;
    EXPECT_EQ(result.status, 2) << argument;
    EXPECT_EQ(dir.list(), before) << argument;
  }
  // A name with one dash is a name like any other.
  TempDataDir dir;
  dir.write("personal/-x.per", "$(12 C) Carbon\r\n");
  ProgramResult result = okapix(dir, {"-x"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(dir.exists("personal/-x.fat"));
}

TEST(OkapixWhereToStart, AFailedRunNamesTheMissingFolder) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // "dir/" makes an empty folder
    std::string name;
    std::string legacy;  // the lines the run printed before these were added
    bool no_personal;
    bool no_refdata;
    bool neither_file = false;
  };
  const std::string chart = "-\r\n";  // Col2.if1 is looked for before the source is read
  const Case cases[] = {
      {"empty directory", {}, "x", "personal\\x.cmp DOESN'T EXIST...\n", true, false},
      {"no such name",
       {"Personal/", "Refdata/"},
       "x",
       "personal\\x.cmp DOESN'T EXIST...\n",
       false,
       false,
       true},
      {"personal is a file", {"personal"}, "x", "personal\\x.cmp DOESN'T EXIST...\n", true, false},
      {"chart without Refdata", {"personal/x.cmp"}, "x", "FILE Col2.if1 NOT FOUND\n", false, true},
      {"chart with an empty REFDATA",
       {"personal/x.cmp", "REFDATA/"},
       "x",
       "FILE Col2.if1 NOT FOUND\n",
       false,
       false},
      {"personal file needs no Refdata",
       {"personal/x.per"},
       "x",
       "\nSCANNING FILE...\n\nUNKNOWN SYMBOL, ERREUR IN LINE 1\nLine 1 of personal\\x.per names "
       "\"Xx\", which is no element symbol: TABULON knows the elements from H to Mt, and writes "
       "lawrencium Lw.\n",
       false,
       false},
  };
  for (const Case& c : cases) {
    TempDataDir dir;
    for (const std::string& file : c.files) {
      if (file.ends_with('/')) {
        dir.make_dir(file);
      } else {
        dir.write(file, file.ends_with(".per") ? "$(12 Xx)\r\n" : chart);
      }
    }
    std::string expected = kBanner + c.legacy;
    if (c.no_personal) expected += okapix_testing::no_personal_folder_line(dir.path());
    if (c.no_refdata) expected += okapix_testing::no_refdata_folder_line(dir.path());
    if (c.neither_file) expected += okapix_testing::neither_file_line(dir.path(), "personal\\x");
    ProgramResult result = okapix(dir, {c.name});
    EXPECT_EQ(result.output, expected) << c.what;
    EXPECT_EQ(result.status, 1) << c.what;
  }
}

}  // namespace
