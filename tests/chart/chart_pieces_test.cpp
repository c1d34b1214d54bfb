// The assignment pass over the data lines in pieces, over threads, against
// the pass one line after the other: every source of a table of cases, cut
// into pieces of every size up to a little more than its data lines (so
// that one edge falls on each place of a case), pieces mapped and walked in
// windows of many sizes or read, must give the very chart file, count and
// message. And the built OKAPIX over many threads or one the same output
// and chart file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "chart/chart_fixture.h"
#include "common/console.h"
#include "common/run_end.h"
#include "dosfs/file.h"
#include "okapix/chart/compile_chart.h"
#include "okapix/okapix.h"
#include "okapix/read/file_pieces.h"
#include "okapix/read/file_source.h"
#include "okapix/reference_files.h"

namespace {

using chart_testing::Nuclide;
using chart_testing::TempDataDir;
using okapix::ReadPlan;

struct Outcome {
  std::string chart;
  int assigned = -1;
  std::string message;  // of a run's end

  bool operator==(const Outcome&) const = default;
};

Outcome compile(const TempDataDir& dir, const ReadPlan& plan) {
  dosfs::FileSystem fs(dir.path());
  Outcome outcome;
  try {
    okapix::ReferenceTables tables = okapix::load_reference_tables(fs);
    dosfs::File file = fs.open("personal\\p.cmp", dosfs::OpenMode::kRead);
    okapix::FileSource file_source(file);
    okapix::ChartSource source(file_source, "personal\\p.cmp");
    companions::CapturingConsole console;
    okapix::test_source_layout(source, console);
    okapix::CompiledChart compiled =
        okapix::compile_chart(source, tables, okapix::reference_files(fs), plan);
    outcome.chart = compiled.chart.bytes();
    outcome.assigned = compiled.assigned;
  } catch (const companions::RunEnd& end) {
    outcome.message = end.message;
  }
  return outcome;
}

// Nuclides of a table in slot order: for A = 1 to last, Z from 1 to A - 1
// with states 0 and 1.
std::vector<Nuclide> table_to(int last) {
  std::vector<Nuclide> nuclides;
  for (int a = 2; a <= last; ++a) {
    for (int z = 1; z < a; ++z) {
      nuclides.push_back({z, a - z, 0});
      nuclides.push_back({z, a - z, 1});
    }
  }
  return nuclides;
}

std::string data_line(int a, int z, int state, int colour, const std::string& text) {
  auto three = [](int number) {
    std::string digits = std::to_string(number);
    return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
  };
  return three(a) + " " + three(z) + " " + std::to_string(state) + " " + std::to_string(colour) +
         " " + text + "\r\n";
}

// Writes the reference tables of table into dir.
void write_tables(const TempDataDir& dir, const std::vector<Nuclide>& table) {
  const chart_testing::Tables tables = chart_testing::tables_of(table);
  dir.write("Refdata/Col2.if1", tables.col2);
  dir.write("Refdata/Fat.if1", tables.fat);
  dir.write("Refdata/Check.if1", chart_testing::kCheck);
}

// The chart of dir's source in pieces of each size, mapped by one thread and
// read by three, against the outcome of one line after the other.
void expect_pieces_give(const TempDataDir& dir, const Outcome& expected,
                        std::initializer_list<std::size_t> sizes) {
  for (std::size_t piece : sizes) {
    for (bool mapped : {true, false}) {
      ReadPlan plan;
      plan.threads = mapped ? 1 : 3;
      plan.piece_bytes = piece;
      plan.mapped = mapped;
      EXPECT_EQ(compile(dir, plan), expected)
          << "pieces of " << piece << (mapped ? ", mapped" : ", read");
    }
  }
}

TEST(ChartPieces, EdgesOfPiecesAnywhereGiveTheChartOfOneLineAfterTheOther) {
  const std::vector<Nuclide> small = table_to(12);
  // Two records of Z 3, N 4, state 0 within the range of A = 7: the first
  // line naming it takes one, the second the other.
  std::vector<Nuclide> twice = small;
  twice.insert(twice.begin() + 20, {3, 4, 0});
  std::string repeats;
  for (int round = 0; round < 3; ++round) {
    for (int a = 2; a <= 12; a += 1 + round) {
      repeats +=
          data_line(a, a / 2, round % 2, round + 2, round == 1 ? "" : "Text " + std::to_string(a));
    }
  }
  const std::string long_line = "007 003 0 4 " + std::string(186, 'x') + "009 004 1 5 Hidden\r\n";
  struct Case {
    const char* what;
    std::vector<Nuclide> table;
    std::string data;
  } cases[] = {
      {"repeats, lost states and lines that find nothing", small,
       repeats + data_line(300, 1, 0, 1, "beyond") + data_line(5, 9, 0, 1, "Z above A")},
      {"comments and short lines between data lines", small,
       "* a comment\r\n" + data_line(4, 2, 0, 3, "He4") + "\r\n12\r\n" +
           data_line(4, 2, 0, 5, "again") + "*" + data_line(6, 3, 1, 2, "starred")},
      {"a line longer than a read, whose rest is read as a line", small,
       long_line + data_line(9, 4, 1, 6, "later")},
      {"a zero byte in a data line", small,
       data_line(5, 2, 0, 3, std::string("Li") + '\0' + "5") + data_line(5, 2, 1, 3, "Li5m")},
      {"states above 1 and numbers not written plain", small,
       data_line(8, 4, 2, 1, "second isomer") + " 8   4  1 7 spaced\r\n" + "+8 4 0 0 3 signed\r\n" +
           data_line(8, 4, 0, 0, "Be8")},
      {"a state the table holds twice", twice,
       data_line(7, 3, 0, 1, "first") + data_line(7, 3, 0, 2, "second") +
           data_line(7, 3, 0, 3, "third")},
      {"lines without line feed at the end", small,
       data_line(10, 5, 0, 4, "B10") + "011 005 0 6 end"},
  };
  for (const Case& c : cases) {
    TempDataDir dir;
    write_tables(dir, c.table);
    chart_testing::Source source;
    source.data = c.data;
    dir.write("personal/p.cmp", source.build());
    const Outcome expected = compile(dir, ReadPlan{});
    ASSERT_EQ(expected.message, "") << c.what;
    for (std::size_t piece = 1; piece < c.data.size() + 2; ++piece) {
      // Mapped where one thread reads the pieces (as it maps them), read
      // over threads.
      ReadPlan plan;
      plan.mapped = piece % 2 == 0;
      plan.threads = plan.mapped ? 1 : 4;
      plan.piece_bytes = piece;
      plan.window_bytes = 199 + piece % 301;
      EXPECT_EQ(compile(dir, plan), expected)
          << c.what << ", pieces of " << piece << (plan.mapped ? ", mapped" : ", read");
      if (testing::Test::HasFailure()) return;
    }
  }
}

// A state that the table holds more often than a byte counts (300 times),
// named by more lines than that within one piece and across pieces: each
// line takes the next of its records, as one line after the other does.
TEST(ChartPieces, AStateHeldHundredsOfTimesIsGivenOutToAsManyLines) {
  std::vector<Nuclide> table = table_to(8);
  table.insert(table.begin() + 12, 300, Nuclide{2, 3, 0});  // within the range of A = 5
  TempDataDir dir;
  write_tables(dir, table);
  chart_testing::Source source;
  for (int i = 0; i < 320; ++i) {
    source.data += data_line(5, 2, 0, 1 + i % 9, "He5 " + std::to_string(i));
    if (i % 40 == 0) source.data += data_line(7, 3, i % 2, 2, "Li7");
  }
  dir.write("personal/p.cmp", source.build());
  const Outcome expected = compile(dir, ReadPlan{});
  ASSERT_EQ(expected.message, "");
  ASSERT_EQ(expected.assigned, 302);
  expect_pieces_give(dir, expected, {97, 1000, 2500, 100000});
}

// Texts that no longer fit the chart's 64 KiB: the same line is named,
// wherever the pieces fall.
TEST(ChartPieces, TextsPastTheLimitNameTheSameLine) {
  const std::vector<Nuclide> table = table_to(65);  // 4160 states
  TempDataDir dir;
  write_tables(dir, table);
  chart_testing::Source source;
  for (const Nuclide& nuclide : table) {
    source.data += data_line(nuclide.z + nuclide.n, nuclide.z, nuclide.state, 1, "fourteen chars");
    if (nuclide.z % 7 == 0) source.data += "* between\r\n";
  }
  dir.write("personal/p.cmp", source.build());
  const Outcome expected = compile(dir, ReadPlan{});
  ASSERT_NE(expected.message.find("ERROR: THE TEXTS OF personal\\p.cmp"), std::string::npos)
      << expected.message;
  expect_pieces_give(dir, expected, {1000, 4096, 20000, 65536});
}

// The chart source changed by another program at any moment of a run whose
// data lines are read in pieces over threads: rewritten in place (the same
// size, other texts), replaced by a new file renamed over it, or cut to half
// under the pieces' mappings. The chart is of a state the source had, or
// there is none and the run says that the source changed while it was read;
// never a signal, never a chart of a source that never was.
TEST(ChartPieces, ASourceChangedWhileItsPiecesAreReadGivesTheChartOfAStateOrNone) {
  const std::vector<Nuclide> table = table_to(30);
  chart_testing::Source first;
  chart_testing::Source second;
  for (int round = 0; round < 2; ++round) {
    for (const Nuclide& nuclide : table) {
      const int a = nuclide.z + nuclide.n;
      first.data += data_line(a, nuclide.z, nuclide.state, 1 + round, "first " + std::to_string(a));
      second.data +=
          data_line(a, nuclide.z, nuclide.state, 1 + round, "again " + std::to_string(a));
    }
  }
  const std::string before = first.build();
  const std::string after = second.build();
  const std::string half = before.substr(0, before.size() / 2);
  ASSERT_EQ(before.size(), after.size());
  for (bool mapped : {true, false}) {
    okapix::RunSettings settings;
    settings.assign_plan = ReadPlan{};
    settings.assign_plan->threads = mapped ? 1 : 3;
    settings.assign_plan->piece_bytes = 5000;
    settings.assign_plan->mapped = mapped;
    settings.assign_plan->window_bytes = 1000;
    auto run = [&](const std::string& source, const std::function<void(const TempDataDir&)>& change,
                   std::uint64_t at, std::string& chart, std::string& output) {
      chart_testing::ChartDir dir;
      dir.write_tables(chart_testing::tables_of(table));
      dir.write_source(source);
      dir.dir.write("personal/chart.bin", "older");
      dosfs::FileSystem fs(dir.dir.path());
      if (change) fs.faults().at(at, [&] { change(dir.dir); });
      companions::CapturingConsole console;
      const int status = okapix::run({"chart"}, console, fs, settings);
      chart = dir.bin();
      output = console.text();
      return std::pair<int, std::uint64_t>(status, fs.faults().count());
    };
    std::string chart_before, chart_after, chart_half, output;
    const auto [status, operations] = run(before, {}, 0, chart_before, output);
    ASSERT_EQ(status, 0) << output;
    ASSERT_EQ(run(after, {}, 0, chart_after, output).first, 0) << output;
    ASSERT_EQ(run(half, {}, 0, chart_half, output).first, 0) << output;
    ASSERT_NE(chart_before, chart_after);
    struct Way {
      const char* what;
      std::function<void(const TempDataDir&)> change;
    } ways[] = {
        {"in place",
         [&](const TempDataDir& dir) {
           std::fstream file(dir.path() / "personal/chart.cmp",
                             std::ios::in | std::ios::out | std::ios::binary);
           file.write(after.data(), static_cast<std::streamsize>(after.size()));
         }},
        {"renamed over it",
         [&](const TempDataDir& dir) {
           dir.write("personal/new", after);
           std::filesystem::rename(dir.path() / "personal/new", dir.path() / "personal/chart.cmp");
         }},
        {"cut to half",
         [&](const TempDataDir& dir) {
           std::filesystem::resize_file(dir.path() / "personal/chart.cmp", half.size());
         }},
    };
    for (const Way& way : ways) {
      int refused = 0;
      for (std::uint64_t k = 1; k <= operations; ++k) {
        SCOPED_TRACE(testing::Message()
                     << way.what << (mapped ? ", mapped" : ", read") << ", at operation " << k);
        std::string chart;
        const int changed = run(before, way.change, k, chart, output).first;
        if (changed == 0) {
          EXPECT_TRUE(chart == chart_before || chart == chart_after || chart == chart_half);
          continue;
        }
        ++refused;
        ASSERT_EQ(changed, 1) << output;
        EXPECT_TRUE(
            output.ends_with("ERROR: CANNOT READ THE FILE personal\\chart.cmp (IT CHANGED "
                             "WHILE IT WAS READ)\n"))
            << output;
        EXPECT_EQ(chart, "older");
      }
      EXPECT_GT(refused, 0) << way.what;
    }
  }
}

// The threads of a chart run that may use every processor: none below
// 8 MiB, then the square root of the size over the cost of a thread, at
// most as many as the processors; a job that sets no cost keeps a thread
// every 2 MiB. (Where the threads stop paying on the machine the benchmarks
// tell.)
TEST(ChartPieces, AChartRunTakesThreadsByTheRootOfItsSize) {
  constexpr std::int64_t kMiB = std::int64_t{1} << 20;
  struct Case {
    std::int64_t size;
    unsigned processors;
    unsigned chart;  // with kClaimsThreadCost
    unsigned even;   // a thread every 2 MiB
  };
  for (const Case& c : std::vector<Case>{{8 * kMiB - 1, 15, 1, 1},
                                         {8 * kMiB, 15, 3, 4},
                                         {16 * kMiB, 15, 4, 8},
                                         {32 * kMiB, 15, 6, 15},
                                         {64 * kMiB, 15, 9, 15},
                                         {128 * kMiB, 15, 13, 15},
                                         {1024 * kMiB, 15, 15, 15},
                                         {64 * kMiB, 4, 4, 4},
                                         {64 * kMiB, 1, 1, 1}}) {
    EXPECT_EQ(okapix::threads_for(c.size, c.processors, okapix::kClaimsThreadCost), c.chart)
        << c.size;
    EXPECT_EQ(okapix::threads_for(c.size, c.processors), c.even) << c.size;
  }
}

// The built OKAPIX on a source of more than 8 MiB of data lines: over one
// thread, three and fifteen, and as many as the run's own rule takes (no
// OKAPIX_THREADS), the same output and chart file.
TEST(ChartPieces, ManyThreadsAndOneGiveTheSameOutputAndChart) {
  const std::vector<Nuclide> table = table_to(40);
  chart_testing::Source source;
  for (int round = 0; source.data.size() < (std::size_t{9} << 20); ++round) {
    for (std::size_t i = round % 5; i < table.size(); i += 1 + round % 3) {
      const Nuclide& nuclide = table[i];
      source.data += data_line(nuclide.z + nuclide.n, nuclide.z, nuclide.state, 1 + round % 9,
                               round % 11 == 3 ? "" : "Round " + std::to_string(round));
      source.data += data_line(150 + round % 100, 3, 0, 1, "none");
    }
  }
  std::vector<testing_support::ProgramResult> results;
  std::vector<std::string> charts;
  for (const char* threads : {"1", "3", "15", ""}) {
    chart_testing::ChartDir dir;
    dir.write_tables(chart_testing::tables_of(table));
    dir.write_source(source.build());
    if (*threads != '\0') setenv("OKAPIX_THREADS", threads, 1);
    results.push_back(dir.run());
    unsetenv("OKAPIX_THREADS");
    charts.push_back(dir.has_bin() ? dir.bin() : "");
  }
  ASSERT_EQ(results[0].status, 0) << results[0].output;
  for (std::size_t i = 1; i < results.size(); ++i) {
    EXPECT_EQ(results[i].output, results[0].output);
    EXPECT_EQ(results[i].status, results[0].status);
    EXPECT_TRUE(charts[i] == charts[0]) << i;
  }
}

}  // namespace
