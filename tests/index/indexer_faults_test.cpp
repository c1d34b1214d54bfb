// I/O faults during indexing, run in-process: every file operation of a
// successful run is made to fail in turn, once and for good, with each of a
// few errors, with the file read from its stream and read in pieces over
// threads. The run must then succeed with the right index file or end with
// one message line; an older index file stays as it was, and no temporary
// file is left behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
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

// The ways a personal file is read: from its stream by one thread; in
// pieces read at their offsets by several; and in pieces mapped by one
// thread, walked in windows; pieces small enough that the fixture has five
// of them, windows that each take a part of a piece.
enum class Reading { kStream, kPiecesOverThreads, kPiecesMapped };
constexpr Reading kReadings[] = {Reading::kStream, Reading::kPiecesOverThreads,
                                 Reading::kPiecesMapped};

const char* name_of(Reading reading) {
  switch (reading) {
    case Reading::kStream:
      return "from the stream";
    case Reading::kPiecesOverThreads:
      return "in pieces over threads";
    case Reading::kPiecesMapped:
      break;
  }
  return "in pieces mapped by one thread";
}

okapix::RunSettings read_as(Reading reading) {
  okapix::ScanPlan plan;
  const bool in_pieces = reading != Reading::kStream;
  plan.reading.threads = reading == Reading::kPiecesOverThreads ? 3 : 1;
  plan.reading.piece_bytes = in_pieces ? std::size_t{16} << 10 : 0;
  plan.reading.block_bytes = std::size_t{16} << 10;
  plan.reading.mapped = reading == Reading::kPiecesMapped;
  plan.reading.window_bytes = std::size_t{5} << 10;
  okapix::RunSettings settings;
  settings.scan_plan = plan;
  return settings;
}

TEST(IndexerFaults, EveryFailedOperationEndsCleanly) {
  for (Reading reading : kReadings) {
    SCOPED_TRACE(name_of(reading));
    const okapix::RunSettings settings = read_as(reading);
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

// The personal file rewritten by another program at any moment of a run,
// in place (same size, other entries) or by a new file renamed over it: the
// index is of the file before or of the file after, or there is none and
// the run says that the file changed while it was read. Never an index of
// a mixture of the two.
TEST(IndexerFaults, AFileRewrittenAtAnyMomentGivesTheIndexOfOneStateOrNone) {
  // The same size; entries moved and of other mass numbers.
  const std::string after = "$(4 He)\r\ntext\r\n$(16 O)\r\n" + std::string(69999, '\n');
  ASSERT_EQ(after.size(), kPersonal.size());
  struct Way {
    const char* what;
    std::function<void(const TempDataDir&)> rewrite;
  };
  const Way ways[] = {
      {"in place",
       [&](const TempDataDir& d) {
         std::fstream file(d.path() / "personal/notes.per",
                           std::ios::in | std::ios::out | std::ios::binary);
         file.write(after.data(), static_cast<std::streamsize>(after.size()));
       }},
      {"renamed over it",
       [&](const TempDataDir& d) {
         d.write("personal/new", after);
         std::filesystem::rename(d.path() / "personal/new", d.path() / "personal/notes.per");
       }},
  };
  for (Reading reading : kReadings) {
    const okapix::RunSettings settings = read_as(reading);
    std::string index_before;
    std::string index_after;
    std::uint64_t operations = 0;
    for (const std::string* text : {&kPersonal, &after}) {
      TempDataDir dir;
      prepare(dir);
      dir.write("personal/notes.per", *text);
      Outcome outcome = run_okapix(dir, settings);
      ASSERT_EQ(outcome.status, 0) << outcome.output;
      (text == &kPersonal ? index_before : index_after) = dir.read("personal/notes.fat");
      operations = outcome.operations;
    }
    ASSERT_NE(index_before, index_after);
    for (const Way& way : ways) {
      int refused = 0;
      for (std::uint64_t k = 1; k <= operations; ++k) {
        SCOPED_TRACE(testing::Message()
                     << name_of(reading) << ", " << way.what << ", before operation " << k);
        TempDataDir dir;
        prepare(dir);
        dosfs::FileSystem fs(dir.path());
        fs.faults().at(k, [&] { way.rewrite(dir); });
        companions::CapturingConsole console;
        const int status = okapix::run({"notes"}, console, fs, settings);
        const std::string index = dir.read("personal/notes.fat");
        if (status == 0) {
          EXPECT_TRUE(index == index_before || index == index_after);
          continue;
        }
        ++refused;
        EXPECT_EQ(status, 1);
        EXPECT_EQ(console.text(), kPrefix +
                                      "ERROR: CANNOT READ THE FILE personal\\notes.per (IT "
                                      "CHANGED WHILE IT WAS READ)\n");
        EXPECT_EQ(index, kOlderIndex);
        EXPECT_EQ(dir.list(), (std::vector<std::string>{"personal", "personal/notes.fat",
                                                        "personal/notes.per"}));
      }
      EXPECT_GT(refused, 0) << "no moment of the run was in the reading";
    }
  }
}

}  // namespace
