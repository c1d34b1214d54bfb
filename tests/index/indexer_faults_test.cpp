// I/O faults during indexing, run in-process: every file operation of a
// successful run is made to fail in turn, once and for good, with each of a
// few errors, with the file read from its stream and read in pieces over
// threads. The run must then succeed with the right index file or end with
// one message line; an older index file stays as it was, and no temporary
// file is left behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/console.h"
#include "dosfs/file.h"
#include "fault_loop.h"
#include "okapix/okapix.h"
#include "test_support.h"

namespace {

using testing_support::TempDataDir;

const std::string kPersonal = "$(1 H)\r\ntext\r\n$(12 C)\r\n" + std::string(70000, '\n');
const std::string kOlderIndex = "older index file";
const std::string kPrefix = "OKAPIX, VERSION 2.0\n\nSCANNING FILE...\n";

using testing_support::Fault;

struct Outcome {
  int status = -1;
  std::string output;
  std::uint64_t operations = 0;
  bool fault_met = false;
};

Outcome run_okapix(const TempDataDir& dir, const okapix::RunSettings& settings,
                   const Fault* fault = nullptr) {
  dosfs::FileSystem fs(dir.path());
  if (fault) fault->arm(fs.faults());
  companions::CapturingConsole console;
  Outcome outcome;
  outcome.status = okapix::run({"notes"}, console, fs, settings);
  outcome.output = console.text();
  outcome.operations = fs.faults().count();
  outcome.fault_met = fs.faults().failures() > 0;
  return outcome;
}

void prepare(const TempDataDir& dir) {
  dir.write("personal/notes.per", kPersonal);
  dir.write("personal/notes.fat", kOlderIndex);
}

// What a run with a failed operation must leave: the right index file, or
// one message line and the older index file; no other file.
void expect_clean_end(const TempDataDir& dir, const Outcome& outcome,
                      const std::string& good_index) {
  EXPECT_EQ(dir.list(),
            (std::vector<std::string>{"personal", "personal/notes.fat", "personal/notes.per"}));
  if (outcome.status == 0) {
    EXPECT_EQ(dir.read("personal/notes.fat"), good_index);
    return;
  }
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(dir.read("personal/notes.fat"), kOlderIndex);
  // One message line, and it names the file concerned.
  ASSERT_TRUE(outcome.output.ends_with("\n")) << outcome.output;
  std::string last = outcome.output.substr(0, outcome.output.size() - 1);
  last = last.substr(last.rfind('\n') + 1);
  EXPECT_TRUE(last.find("notes.") != std::string::npos) << outcome.output;
  EXPECT_TRUE(outcome.output.find("SCANNING FINISHED") == std::string::npos);
}

// The ways a personal file is read: from its stream by one thread, and in
// pieces read at their offsets by several, pieces small enough that the
// fixture has five of them.
okapix::RunSettings read_as(bool in_pieces) {
  okapix::ScanPlan plan;
  plan.threads = in_pieces ? 3 : 1;
  plan.piece_bytes = in_pieces ? std::size_t{16} << 10 : 0;
  plan.block_bytes = std::size_t{16} << 10;
  return {plan};
}

TEST(IndexerFaults, EveryFailedOperationEndsCleanly) {
  for (bool in_pieces : {false, true}) {
    SCOPED_TRACE(in_pieces ? "in pieces over threads" : "from the stream");
    const okapix::RunSettings settings = read_as(in_pieces);
    std::string good_index;
    std::uint64_t operations = 0;
    {
      TempDataDir dir;
      prepare(dir);
      Outcome outcome = run_okapix(dir, settings);
      ASSERT_EQ(outcome.status, 0) << outcome.output;
      good_index = dir.read("personal/notes.fat");
      operations = outcome.operations;
    }
    ASSERT_GT(operations, 5u);
    const std::uint64_t met = testing_support::for_each_fault([&](const Fault& fault) {
      TempDataDir dir;
      prepare(dir);
      Outcome outcome = run_okapix(dir, settings, &fault);
      expect_clean_end(dir, outcome, good_index);
      return outcome.fault_met;
    });
    // Every operation of the undisturbed run was made to fail, in all six ways.
    EXPECT_EQ(met, 6 * operations);
  }
}

}  // namespace
