// OKAPIX against a hostile world: runs at the same time, inputs that are no
// files, outputs that cannot be put in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "okapix_texts.h"
#include "test_support.h"

namespace {

using testing_support::ProgramResult;
using testing_support::TempDataDir;

const std::string kVersion = "OKAPIX, VERSION 2.0\n";

// Passes exactly one argument, so a test judges a run by its exit status, its output and what it
// leaves in dir.
ProgramResult okapix(const TempDataDir& dir, const std::string& name) {
  return testing_support::run_program(OKAPIX_BINARY, {name}, dir.path());
}

TEST(OkapixRobustness, RunsAtTheSameTimeEachLeaveACompleteIndex) {
  TempDataDir reference;
  std::string text;
  // Gives 299 entries of two lines each, from $(1 C) to $(299 C).
  for (int a = 1; a < 300; ++a) text += "$(" + std::to_string(a) + " C) entry\r\nsome text\r\n";
  reference.write("personal/same.per", text);
  ASSERT_EQ(okapix(reference, "same").status, 0);
  // The index of a single undisturbed run is the yardstick for the concurrent ones, which get the
  // same source text in a directory of their own.
  const std::string expected = reference.read("personal/same.fat");

  TempDataDir dir;
  dir.write("personal/same.per", text);
  // The first round starts with no index in place; the later two start with the one left by the
  // round before.
  for (int round = 0; round < 3; ++round) {
    std::vector<std::thread> runs;
    // Sized before any thread starts, so the elements never move and each thread writes only its
    // own. The -1 makes a slot that was never filled fail the check for 0.
    std::vector<int> statuses(8, -1);
    for (int i = 0; i < 8; ++i) {
      // i is copied because the loop goes on changing it while the thread runs; the rest outlives
      // the threads and is taken by reference.
      runs.emplace_back([&, i] { statuses[i] = okapix(dir, "same").status; });
    }
    // Joining comes before the statuses and the directory are read, and a thread still joinable
    // when destroyed would end the whole test program.
    for (std::thread& run : runs) run.join();
    for (int status : statuses) EXPECT_EQ(status, 0);
    EXPECT_EQ(dir.read("personal/same.fat"), expected);
    // The exact listing also fails on any extra file a run leaves behind.
    EXPECT_EQ(dir.list(),
              (std::vector<std::string>{"personal", "personal/same.fat", "personal/same.per"}));
  }
}

TEST(OkapixRobustness, ChartRunsAtTheSameTimeEachLeaveACompleteChart) {
  const std::string examples = std::string(COMPANIONS_SOURCE_DIR) + "/examples/data/";
  TempDataDir dir;
  for (const char* file : {"Refdata/Col2.if1", "Refdata/Fat.if1", "Refdata/Check.if1"}) {
    dir.write(file, testing_support::read_file(examples + file));
  }
  dir.write("personal/decay.cmp", testing_support::read_file(examples + "personal/decay.cmp"));
  // This run makes decay.bin, so the listing taken below includes it and the eight runs all start
  // with a finished chart in place.
  ASSERT_EQ(okapix(dir, "decay").status, 0);
  const std::string expected = dir.read("personal/decay.bin");
  const std::vector<std::string> listing = dir.list();

  std::vector<std::thread> runs;
  std::vector<int> statuses(8, -1);
  for (int i = 0; i < 8; ++i) {
    runs.emplace_back([&, i] { statuses[i] = okapix(dir, "decay").status; });
  }
  for (std::thread& run : runs) run.join();
  for (int status : statuses) EXPECT_EQ(status, 0);
  EXPECT_EQ(dir.read("personal/decay.bin"), expected);
  EXPECT_EQ(dir.list(), listing);
}

TEST(OkapixRobustness, InputsThatAreNoFiles) {
  // Only a path that names no file goes on to the chart source; anything
  // else in the way is reported with its reason.
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*prepare)(const TempDataDir&);
    std::string message;
    bool no_personal_folder = false;
  };
  const Case cases[] = {
      {"personal file is a directory", [](const TempDataDir& d) { d.make_dir("personal/x.per"); },
       "ERROR: CANNOT READ THE FILE personal\\x.per (Is a directory)"},
      {"personal is a file", [](const TempDataDir& d) { d.write("personal", "a file"); },
       "personal\\x.cmp DOESN'T EXIST...", true},
      {"symbolic link loop",
       [](const TempDataDir& d) {
         d.make_dir("personal");
         // The target is relative to the link's own folder, so the link names itself and following
         // it never ends.
         std::filesystem::create_symlink("x.per", d.path() / "personal/x.per");
       },
       "ERROR: CANNOT READ THE FILE personal\\x.per (Too many levels of symbolic links)"},
  };
  for (const Case& c : cases) {
    TempDataDir dir;
    c.prepare(dir);
    // Taken after prepare, so the comparison below shows that the failed run added and removed
    // nothing.
    std::vector<std::string> before = dir.list();
    ProgramResult result = okapix(dir, "x");
    EXPECT_EQ(result.output,
              kVersion + c.message + "\n" +
                  (c.no_personal_folder ? okapix_testing::no_personal_folder_line(dir.path()) : ""))
        << c.name;
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(dir.list(), before) << c.name;
  }
}

TEST(OkapixRobustness, AnIndexThatCannotBePutInPlaceIsReported) {
  TempDataDir dir;
  dir.write("personal/x.per", "$(1 H)\r\n");
  dir.make_dir("personal/X.FAT");  // matches the index file's name
  // Gives the directory some content, so the listing at the end shows that it was neither replaced
  // nor emptied, and that no partial index stayed beside it.
  dir.write("personal/X.FAT/keep", "");
  ProgramResult result = okapix(dir, "x");
  EXPECT_EQ(result.output, kVersion +
                               "\nSCANNING FILE...\nCREATING .FAT FILE, please wait...\n"
                               "ERROR: CANNOT WRITE THE FILE PERSONAL\\x.fat (Is a directory)\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"personal", "personal/X.FAT",
                                                  "personal/X.FAT/keep", "personal/x.per"}));
}

}  // namespace
