// The chart path run in-process over a file system whose k-th operation
// fails: every failure of a read, write, seek, open, close or rename is
// reported with one message line and leaves the older chart file as it was;
// a run that succeeds in spite of a failed operation wrote the very bytes of
// an undisturbed run. Also files that change while OKAPIX runs.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "chart_fixture.h"
#include "dosfs/file.h"
#include "fault_loop.h"
#include "okapix/okapix.h"

namespace chart_testing {
namespace {

const std::string kOldChart = "an older chart file\r\n";

// A console that can act on the file system when a given text is printed.
class WatchingConsole final : public companions::Console {
 public:
  std::function<void(std::string_view)> on_write;
  void write(std::string_view text) override {
    text_.append(text);
    if (on_write) on_write(text);
  }
  void clear_screen() override {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

struct InProcessResult {
  int status = -1;
  std::string output;
  std::uint64_t operations = 0;
  bool fault_met = false;
};

void prepare(ChartDir& chart) {
  Source source;
  source.data = "004 002 0 3 Helium-4\r\n001 000 0 1 neutron\r\n003 001 1 2 none\r\n";
  chart.write_source(source.build());
  chart.dir.write("personal/chart.bin", kOldChart);
}

using testing_support::Fault;

InProcessResult run_in_process(ChartDir& chart, const Fault* fault = nullptr,
                               std::function<void(std::string_view)> on_write = {}) {
  dosfs::FileSystem fs(chart.dir.path());
  if (fault) fault->arm(fs.faults());
  WatchingConsole console;
  console.on_write = std::move(on_write);
  InProcessResult result;
  result.status = okapix::run({"chart"}, console, fs);
  result.output = console.text();
  result.operations = fs.faults().count();
  result.fault_met = fs.faults().failures() > 0;
  return result;
}

std::string last_line(const std::string& output) {
  std::string trimmed = output.substr(0, output.size() - 1);
  return trimmed.substr(trimmed.rfind('\n') + 1);
}

TEST(FaultInjectionTest, EveryFailedOperationIsReportedOrHarmless) {
  ChartDir baseline_dir;
  prepare(baseline_dir);
  InProcessResult baseline = run_in_process(baseline_dir);
  ASSERT_EQ(baseline.status, 0) << baseline.output;
  ASSERT_EQ(baseline.output, success_output(2));
  const std::string good_chart = baseline_dir.bin();
  ASSERT_GT(baseline.operations, 10u);

  const std::set<std::string> allowed_messages = {
      "FILE Col2.if1 NOT FOUND",
      "FAT.IF1 NOT FOUND",
      "FILE Col2.if DOESN'T EXIST",
      "IFILES\\CHECK.IF1 NOT PRESENT ON DISK...",
      "personal\\chart.cmp DOESN'T EXIST...",
      "ERROR: CANNOT READ THE FILE personal\\chart.per (Input/output error)",
      "ERROR: CANNOT READ THE FILE personal\\chart.cmp (Input/output error)",
      "ERROR: CANNOT READ THE FILE Refdata\\Col2.if1 (Input/output error)",
      "ERROR: CANNOT READ THE FILE Refdata\\Fat.if1 (Input/output error)",
      "ERROR: CANNOT READ THE FILE Refdata\\Check.if1 (Input/output error)",
      "ERROR: CANNOT WRITE THE FILE personal\\chart.bin (Input/output error)",
  };
  std::set<std::string> seen;
  const std::uint64_t met = testing_support::for_each_fault([&](const Fault& fault) {
    const std::string reason = std::string(" (") + std::strerror(fault.error_number) + ")";
    ChartDir chart;
    prepare(chart);
    std::vector<std::string> before = chart.listing();
    InProcessResult result = run_in_process(chart, &fault);
    if (result.status == 0) {
      EXPECT_EQ(result.output, baseline.output);
      EXPECT_EQ(chart.bin(), good_chart);
      return result.fault_met;
    }
    EXPECT_EQ(result.status, 1);
    // The reason of an I/O failure is the injected error's; compare the
    // message with the reason of EIO in its place.
    std::string message = last_line(result.output);
    if (message.ends_with(reason)) {
      message = message.substr(0, message.size() - reason.size()) + " (Input/output error)";
    }
    EXPECT_TRUE(allowed_messages.contains(message)) << message;
    seen.insert(message);
    EXPECT_EQ(result.output.find("Nombre de noyaux"), std::string::npos);
    EXPECT_EQ(chart.bin(), kOldChart);
    EXPECT_EQ(chart.listing(), before);
    return result.fault_met;
  });
  // Every operation of the undisturbed run was made to fail, in all six ways.
  EXPECT_EQ(met, 6 * baseline.operations);
  // Each file's read errors were met and reported, none taken for its end.
  for (const char* file :
       {"personal\\chart.cmp", "Refdata\\Col2.if1", "Refdata\\Fat.if1", "Refdata\\Check.if1"}) {
    EXPECT_TRUE(
        seen.contains(std::string("ERROR: CANNOT READ THE FILE ") + file + " (Input/output error)"))
        << file;
  }
  EXPECT_TRUE(
      seen.contains("ERROR: CANNOT WRITE THE FILE personal\\chart.bin (Input/output error)"));
}

TEST(ChangingFilesTest, Col2GoneAtTheHeaderPass) {
  ChartDir chart;
  prepare(chart);
  std::vector<std::string> before = chart.listing();
  InProcessResult result = run_in_process(chart, nullptr, [&](std::string_view text) {
    if (text == "\nCreating .BIN File ...") {
      std::filesystem::remove(chart.dir.path() / "Refdata/Col2.if1");
    }
  });
  EXPECT_EQ(result.output, header_failure_output("FILE Col2.if DOESN'T EXIST"));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(chart.bin(), kOldChart);
  std::erase(before, "Refdata/Col2.if1");
  EXPECT_EQ(chart.listing(), before);
}

TEST(ChangingFilesTest, Col2ShrunkAtTheHeaderPassNeverWritesPastTheSlotTable) {
  // The slot table has the size that the header pass finds; a state found
  // in the table loaded before has no slot in it and is skipped.
  ChartDir chart;
  prepare(chart);
  InProcessResult result = run_in_process(chart, nullptr, [&](std::string_view text) {
    if (text == "\nCreating .BIN File ...") {
      chart.dir.write("Refdata/Col2.if1", col2_of(small_nuclides()).substr(0, 9 * 3 + 4));
    }
  });
  EXPECT_EQ(result.output, success_output(1));
  EXPECT_EQ(chart.bin(), default_fixed_regions() + slot(309 + 9, 1) + empty_slots(2) +
                             "neutron\r\n" + std::string(kTrailer));
}

// The chart source rewritten by another program at any moment of a run, in
// place (same size, other data lines) or by a new file renamed over it: it
// is read twice from its start, and the chart is of the source before or
// of the source after, or there is none and the run says that the source
// changed while it was read. Never a chart of a source that never was.
TEST(ChangingFilesTest, ASourceRewrittenAtAnyMomentGivesTheChartOfOneStateOrNone) {
  Source changed;
  changed.data = "004 002 0 5 Helium-4\r\n002 001 0 1 neutron\r\n003 001 1 2 none\r\n";
  const std::string after = changed.build();
  std::string chart_before;
  std::string chart_after;
  std::uint64_t operations = 0;
  {
    ChartDir chart;
    prepare(chart);
    ASSERT_EQ(chart.dir.read("personal/chart.cmp").size(), after.size());
    InProcessResult result = run_in_process(chart);
    ASSERT_EQ(result.status, 0) << result.output;
    chart_before = chart.bin();
    operations = result.operations;
    chart.write_source(after);
    ASSERT_EQ(run_in_process(chart).status, 0);
    chart_after = chart.bin();
  }
  ASSERT_NE(chart_before, chart_after);
  struct Way {
    const char* what;
    std::function<void(const ChartDir&)> rewrite;
  };
  const Way ways[] = {
      {"in place",
       [&](const ChartDir& c) {
         std::fstream file(c.dir.path() / "personal/chart.cmp",
                           std::ios::in | std::ios::out | std::ios::binary);
         file.write(after.data(), static_cast<std::streamsize>(after.size()));
       }},
      {"renamed over it",
       [&](const ChartDir& c) {
         c.dir.write("personal/new", after);
         std::filesystem::rename(c.dir.path() / "personal/new",
                                 c.dir.path() / "personal/chart.cmp");
       }},
  };
  for (const Way& way : ways) {
    int refused = 0;
    for (std::uint64_t k = 1; k <= operations; ++k) {
      SCOPED_TRACE(testing::Message() << way.what << ", before operation " << k);
      ChartDir chart;
      prepare(chart);
      dosfs::FileSystem fs(chart.dir.path());
      fs.faults().at(k, [&] { way.rewrite(chart); });
      WatchingConsole console;
      const int status = okapix::run({"chart"}, console, fs);
      if (status == 0) {
        EXPECT_TRUE(chart.bin() == chart_before || chart.bin() == chart_after);
        continue;
      }
      ++refused;
      EXPECT_EQ(status, 1);
      EXPECT_EQ(last_line(console.text()),
                "ERROR: CANNOT READ THE FILE personal\\chart.cmp (IT CHANGED WHILE IT WAS READ)");
      EXPECT_EQ(chart.bin(), kOldChart);
    }
    EXPECT_GT(refused, 0) << "no moment of the run was in the reading";
  }
}

}  // namespace
}  // namespace chart_testing
