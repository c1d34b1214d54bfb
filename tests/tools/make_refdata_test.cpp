// okapix-make-refdata writes its three files as one set: run in-process on
// a file system whose k-th operation fails, every run ends with all the new
// files in place, or with the older set whole, or with a message that names
// the files that are new; nothing else is left behind. And the built tool
// refuses a nuclide table cut short, writing nothing.
#include "tools/make_refdata.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "dosfs/file.h"
#include "fault_loop.h"
#include "test_support.h"

namespace tools_testing {
namespace {

using testing_support::ProgramResult;
using testing_support::TempDataDir;

const char* const kSet[] = {"Refdata/Col2.if1", "Refdata/Fat.if1", "Refdata/Check.if1"};

// The first states of the installed nuclide table: a small table, made
// whole.
std::string first_states(std::size_t count) {
  std::istringstream table(
      testing_support::read_file(std::string(COMPANIONS_SOURCE_DIR) + "/tools/data/nuclides.csv"));
  std::string text;
  std::string line;
  for (std::size_t i = 0; i <= count && std::getline(table, line); ++i) text += line + "\n";
  return text;
}

struct RefdataRun {
  int status = -1;
  std::string message;
  bool fault_met = false;
};

RefdataRun run_in(const TempDataDir& dir, const testing_support::Fault* fault) {
  dosfs::FileSystem fs(dir.path());
  if (fault) fault->arm(fs.faults());
  std::ostringstream out;
  std::ostringstream err;
  RefdataRun run;
  run.status = tools::run_make_refdata({"--data", "new.csv", "Refdata"}, out, err, fs);
  run.message = err.str();
  run.fault_met = fs.faults().failures() > 0;
  return run;
}

TEST(MakeRefdataFaults, TheThreeFilesAreOneSet) {
  TempDataDir made;
  made.make_dir("Refdata");
  made.write("new.csv", first_states(40));
  ASSERT_EQ(run_in(made, nullptr).status, 0);
  std::vector<std::string> new_set;
  for (const char* file : kSet) new_set.push_back(made.read(file));
  made.write("new.csv", first_states(20));
  ASSERT_EQ(run_in(made, nullptr).status, 0);
  std::vector<std::string> old_set;
  for (const char* file : kSet) old_set.push_back(made.read(file));
  ASSERT_NE(old_set, new_set);

  std::uint64_t broken = 0;
  const std::uint64_t met =
      testing_support::for_each_fault([&](const testing_support::Fault& fault) {
        TempDataDir dir;
        dir.make_dir("Refdata");
        for (std::size_t i = 0; i < std::size(kSet); ++i) dir.write(kSet[i], old_set[i]);
        dir.write("new.csv", first_states(40));
        const RefdataRun run = run_in(dir, &fault);
        std::vector<std::string> now;
        for (const char* file : kSet) now.push_back(dir.read(file));
        if (run.status == 0) {
          EXPECT_EQ(now, new_set);
        } else {
          EXPECT_EQ(run.status, 1);
          EXPECT_TRUE(run.message.starts_with("okapix-make-refdata: ")) << run.message;
          if (now != old_set) {
            // Only a fault that goes on failing what puts the older files
            // back leaves the set apart; the files that are new are named,
            // the others are the older ones.
            EXPECT_TRUE(fault.persistent);
            ++broken;
            std::smatch lists;
            const bool named =
                std::regex_search(run.message, lists,
                                  std::regex("; (.*) (is|are) new, beside the older (.*): the "
                                             "files do not go together, run "
                                             "okapix-make-refdata again\n$"));
            EXPECT_TRUE(named) << run.message;
            for (std::size_t i = 0; named && i < std::size(kSet); ++i) {
              const bool is_new = now[i] == new_set[i];
              EXPECT_TRUE(is_new || now[i] == old_set[i]) << kSet[i];
              EXPECT_NE(lists[is_new ? 1 : 3].str().find(kSet[i]), std::string::npos)
                  << kSet[i] << ": " << run.message;
            }
          }
        }
        for (const std::string& name : dir.list())
          EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        return run.fault_met;
      });
  EXPECT_GT(met, 0u);
  // A fault that goes on failing what puts the older files back leaves a
  // set apart, and says so.
  EXPECT_GT(broken, 0u);
}

TEST(MakeRefdataTest, ANuclideTableCutShortIsRefusedAndNothingWritten) {
  TempDataDir dir;
  dir.make_dir("Refdata");
  std::string table = first_states(10);
  table.resize(table.size() - 3);
  dir.write("cut.csv", table);
  ProgramResult result = testing_support::run_program(
      MAKE_REFDATA_BINARY, {"--data", "cut.csv", "Refdata", "personal.cmp"}, dir.path(), {}, true);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output,
            "okapix-make-refdata: cut.csv, line 11: the table ends inside this line, which has no "
            "line end: the file was cut short\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"Refdata", "cut.csv"}));
}

}  // namespace
}  // namespace tools_testing
