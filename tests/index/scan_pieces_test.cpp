// The scan over the cores against the plain scan read by read: a file cut
// into pieces at forced, small sizes (so that the edges of pieces fall on
// every kind of place), over several threads, must give the very summary of
// the plain path; and OKAPIX itself, over many threads or one, the same
// output and index file. A file truncated or rewritten under a running
// OKAPIX ends in a read error or in the index of what the file is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dosfs/file.h"
#include "dosfs/processors.h"
#include "okapix/index/scan_file.h"
#include "okapix/read/file_source.h"
#include "test_support.h"

namespace {

using okapix::ScanPlan;
using okapix::ScanSummary;
using testing_support::TempDataDir;

ScanSummary scan_text(const std::string& text, const ScanPlan& plan) {
  TempDataDir dir;
  dir.write("personal/p.per", text);
  dosfs::FileSystem fs(dir.path());
  dosfs::File file = fs.open("personal\\p.per", dosfs::OpenMode::kRead);
  EXPECT_TRUE(file.is_open());
  okapix::FileSource source(file);
  return okapix::scan_file(source, plan);
}

ScanSummary plain_scan(const std::string& text) {
  ScanPlan plan;
  plan.one_by_one = true;
  return scan_text(text, plan);
}

void expect_same_summary(const ScanSummary& actual, const ScanSummary& expected,
                         const std::string& what) {
  EXPECT_EQ(actual.reads, expected.reads) << what;
  EXPECT_EQ(actual.checksum, expected.checksum) << what;
  EXPECT_EQ(actual.sorted, expected.sorted) << what;
  EXPECT_EQ(actual.first_a, expected.first_a) << what;
  EXPECT_EQ(actual.last_a, expected.last_a) << what;
  EXPECT_EQ(actual.fault, expected.fault) << what;
  EXPECT_EQ(actual.rule, expected.rule) << what;
  EXPECT_EQ(actual.first_offset, expected.first_offset) << what;
}

// Each text is cut into pieces of every size from 1 byte up to a little
// more than the place of its case, so that one edge falls on that place;
// mapped pieces are walked in windows of many sizes.
TEST(ScanPieces, EdgesOfPiecesAnywhereGiveThePlainResult) {
  const std::string head = "$(1 H) hydrogen\r\nfree text\r\n";
  const std::string zero_hidden = "$(5 B) x" + std::string(1, '\0') + std::string(600, 'y') + "\n";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"an edge inside a $ line", head + "some text\r\n$(12 C) carbon twelve\r\nend\r\n"},
      {"a CR LF split", head + "abc\r\n\r\n$(2 He)\r\n\r\n"},
      {"a broken rule in a piece's last line", head + "$(12 Qq)\r\n$(14 N)\r\n"},
      {"a line too long last", head + std::string(120, 'x') + "\r\n"},
      {"unsorted only across an edge", head + "$(20 Ca)\r\n$(10 Ne)\r\nmore\r\n"},
      {"reads of 298 bytes hidden behind zero bytes", head + zero_hidden + "$(7 Li)\r\n"},
      {"no line feed for many pieces", head + zero_hidden + "$(9 Be) no line end"},
      {"a first position only in a later piece", head + std::string(40, '\n') + "$(3 Li)\n"},
      // No line start within reach of many edges: the piece before runs on.
      {"a line hidden behind a zero byte, longer than an edge is looked for",
       head + "$(5 B) x" + std::string(1, '\0') + std::string(1500, 'y') + "\n$(7 Li)\r\n"},
  };
  for (const Case& c : cases) {
    ScanSummary expected = plain_scan(c.text);
    for (std::size_t piece = 1; piece < c.text.size() + 2; ++piece) {
      // Pieces mapped, walked in windows whose edges fall anywhere too (by
      // one thread, as pieces are mapped), and pieces read over threads.
      for (bool mapped : {true, false}) {
        // A mapping costs the system more than a read: tiny pieces are read
        // only, and every fifth size of the others is mapped too.
        if (mapped && (piece < 64 || piece % 5 != 0)) continue;
        ScanPlan plan;
        plan.reading.threads = mapped ? 1 : 4;
        plan.reading.piece_bytes = piece;
        plan.reading.block_bytes = 16 << 10;
        plan.reading.mapped = mapped;
        plan.reading.window_bytes = 299 + piece % 401;
        expect_same_summary(scan_text(c.text, plan), expected,
                            std::string(c.what) + ", pieces of " + std::to_string(piece) +
                                (mapped ? ", mapped" : ", read"));
        if (testing::Test::HasFailure()) return;
      }
    }
  }
}

// A personal file of entries in order of A with text between, about size
// bytes, with the entries of first..last repeated as needed.
std::string entries(std::size_t size, bool sorted) {
  std::string text;
  for (int round = 0; text.size() < size; ++round) {
    for (int a = 1; a < 300 && text.size() < size; ++a) {
      int mass = sorted ? a : (a * 37 + round) % 299 + 1;
      text += "$(" + std::to_string(mass) + " C) entry " + std::to_string(round) + "\r\n";
      text += "  some free text about this nuclide, of a usual length\r\n";
    }
  }
  return text;
}

TEST(ScanPieces, ManyThreadsAndOneGiveTheSameOutputAndIndex) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"sorted", entries(std::size_t{12} << 20, true)},
      {"unsorted", entries(std::size_t{12} << 20, false)},
      {"a broken rule near the end", entries(std::size_t{12} << 20, true) + "$(400 C)\r\n"},
  };
  for (const Case& c : cases) {
    std::vector<testing_support::ProgramResult> results;
    std::vector<std::string> indexes;
    for (const char* threads : {"1", "3", "15"}) {
      TempDataDir dir;
      dir.write("personal/big.per", c.text);
      setenv("OKAPIX_THREADS", threads, 1);
      results.push_back(testing_support::run_program(OKAPIX_BINARY, {"big"}, dir.path()));
      indexes.push_back(dir.exists("personal/big.fat") ? dir.read("personal/big.fat") : "");
    }
    unsetenv("OKAPIX_THREADS");
    for (std::size_t i = 1; i < results.size(); ++i) {
      EXPECT_EQ(results[i].output, results[0].output) << c.what;
      EXPECT_EQ(results[i].status, results[0].status) << c.what;
      EXPECT_EQ(indexes[i], indexes[0]) << c.what;
    }
  }
}

// OKAPIX_THREADS: a whole number from 1 to 1024 in digits alone is taken
// (or an empty value, as none); any other is said on standard error, once,
// before the scan, with the value shown safely, and the run goes on as
// without it: the same output and index.
TEST(ScanPieces, ABadNumberOfThreadsIsSaidAndLeftAside) {
  const std::string text = entries(std::size_t{9} << 20, false);
  TempDataDir plain_dir;
  plain_dir.write("personal/big.per", text);
  unsetenv("OKAPIX_THREADS");
  const testing_support::ProgramResult plain =
      testing_support::run_program(OKAPIX_BINARY, {"big"}, plain_dir.path(), {}, true);
  ASSERT_EQ(plain.status, 0) << plain.output;
  const std::string index = plain_dir.read("personal/big.fat");
  const std::string banner = "OKAPIX, VERSION 2.0\n";
  ASSERT_TRUE(plain.output.starts_with(banner));

  struct Case {
    std::string value;
    std::string shown;  // in the warning; empty for a value that is taken
  } cases[] = {
      {"1", ""},
      {"7", ""},
      {"0004", ""},
      {"1024", ""},
      {"", ""},
      {"0", "0"},
      {"-1", "-1"},
      {"abc", "abc"},
      {"1e9", "1e9"},
      {" 4", " 4"},
      {"4 ", "4 "},
      {"+4", "+4"},
      {"1025", "1025"},
      {"99999", "99999"},
      {"4294967297", "4294967297"},
      {"\x1b[2J\"\\", "\\x1B[2J\\x22\\x5C"},
  };
  for (const Case& c : cases) {
    TempDataDir dir;
    dir.write("personal/big.per", text);
    setenv("OKAPIX_THREADS", c.value.c_str(), 1);
    const testing_support::ProgramResult result =
        testing_support::run_program(OKAPIX_BINARY, {"big"}, dir.path(), {}, true);
    unsetenv("OKAPIX_THREADS");
    SCOPED_TRACE("OKAPIX_THREADS=\"" + c.value + "\"");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(dir.read("personal/big.fat"), index);
    if (c.shown.empty()) {
      EXPECT_EQ(result.output, plain.output);
      continue;
    }
    // The banner, then the one warning line, then what a run without the
    // value prints. The count is that of the processors this test may use,
    // which the program inherits (a Windows build under wine counts its own).
    const std::string warning = "OKAPIX: OKAPIX_THREADS=\"" + c.shown +
                                "\" is not a number of threads from 1 to 1024, so it is left "
                                "aside: OKAPIX takes one thread a processor (";
    ASSERT_TRUE(result.output.starts_with(banner + warning)) << result.output;
    const std::string rest = result.output.substr(banner.size() + warning.size());
    const std::size_t close = rest.find(").\n");
    ASSERT_NE(close, std::string::npos) << result.output;
    const std::string count = rest.substr(0, close);
    EXPECT_TRUE(!count.empty() && count.find_first_not_of("0123456789") == std::string::npos &&
                count[0] != '0')
        << count;
    const char* wine = std::getenv("COMPANIONS_UNDER_WINE");
    if (wine == nullptr || std::string_view(wine) != "1") {
      EXPECT_EQ(count, std::to_string(dosfs::usable_processors()));
    }
    EXPECT_EQ(banner + rest.substr(close + 3), plain.output);
  }
}

// What a program has done so far by the kernel's count: the bytes it has
// read (/proc/PID/io, rchar) and the pages it has faulted in (/proc/PID/stat,
// minor faults), which is how a mapped file is read; -1 for what cannot be
// had. A program that has ended and is not yet waited for still has them.
struct Done {
  long long bytes_read = -1;
  long long page_faults = -1;
};

Done done_by(int pid) {
  Done done;
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  for (std::string field; io >> field;) {
    long long value = 0;
    if (!(io >> value)) break;
    if (field == "rchar:") done.bytes_read = value;
  }
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (std::getline(stat, line) && line.rfind(')') != std::string::npos) {
    // After the name in parentheses: fields 3 (the state) to 9, then 10,
    // the minor faults.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string skipped;
    for (int field = 3; field <= 9; ++field) fields >> skipped;
    long long faults = 0;
    if (fields >> faults) done.page_faults = faults;
  }
  return done;
}

bool still_running(int pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

// What a whole run of OKAPIX on a personal file does, by done_by: read once
// the run has ended, before it is waited for.
Done done_by_a_whole_run(const std::string& text) {
  TempDataDir dir;
  dir.write("personal/live.per", text);
  int output[2];
  EXPECT_EQ(pipe(output), 0);
  testing_support::RunningProgram okapix(OKAPIX_BINARY, {"live"}, dir.path(), output[1]);
  close(output[1]);
  testing_support::read_to_end(output[0]);
  siginfo_t info{};
  EXPECT_EQ(waitid(P_PID, static_cast<id_t>(okapix.pid()), &info, WEXITED | WNOWAIT), 0);
  const Done done = done_by(okapix.pid());
  EXPECT_EQ(okapix.wait(), 0);
  return done;
}

// OKAPIX runs while the file is cut to half its size, or rewritten in place
// (never empty meanwhile), by a writer that does not wait for it, at moments
// spread over the run: when OKAPIX has done nothing yet, a twelfth of its
// work, two twelfths, and so on (as the kernel counts its reads and the pages
// it faults in, against a whole run: a file read through a mapping shows in
// the faults, one read by reads in the bytes read). Every run
// must end with status 0 or with status 1 and a read error that names the
// file; never with a signal. A cut is always seen: a run that ends with
// status 0 wrote the index of the file as it was or as it is. A rewrite in
// place keeps the size, and the file's time moves only at the start of each
// write, in steps of the kernel's clock tick: a run that falls inside one
// write can see part old and part new bytes, as a reader of the file would,
// so for it only the clean end is checked. (The test above changes the file
// at a moment held still; this one lets the writer race the reads.)
TEST(ScanPieces, AFileChangedUnderARunningOkapixGivesAReadErrorOrATrueIndex) {
  const std::string original = entries(std::size_t{48} << 20, true);
  std::string rewritten = original;
  for (std::size_t at = 1000; at + 8 < rewritten.size(); at += 1 << 20) {
    rewritten.replace(rewritten.find("$(", at), 2, "xx");
  }
  auto index_of = [](const std::string& text) {
    TempDataDir dir;
    dir.write("personal/live.per", text);
    EXPECT_EQ(testing_support::run_program(OKAPIX_BINARY, {"live"}, dir.path()).status, 0);
    return dir.read("personal/live.fat");
  };
  const std::string truncated = original.substr(0, original.size() / 2);
  const std::string true_indexes[] = {index_of(original), index_of(truncated), index_of(rewritten)};
  int read_errors = 0;
  for (const char* threads : {"1", "8"}) {
    setenv("OKAPIX_THREADS", threads, 1);
    const Done whole = done_by_a_whole_run(original);
    for (int twelfths = 0; twelfths < 12; ++twelfths) {
      for (bool truncate : {true, false}) {
        SCOPED_TRACE(std::string(threads) + " threads, " + std::to_string(twelfths) +
                     " twelfths read" + (truncate ? ", truncated" : ", rewritten"));
        TempDataDir dir;
        dir.write("personal/live.per", original);
        const std::filesystem::path file = dir.path() / "personal/live.per";
        int output[2];
        ASSERT_EQ(pipe(output), 0);
        testing_support::RunningProgram okapix(OKAPIX_BINARY, {"live"}, dir.path(), output[1]);
        close(output[1]);
        // Until OKAPIX has done that much by both counts (the one that
        // does not measure its reading of this file is ahead), or has ended
        // (or cannot be seen).
        EXPECT_TRUE(testing_support::eventually([&] {
          if (!still_running(okapix.pid())) return true;
          const Done done = done_by(okapix.pid());
          if (done.bytes_read < 0 || done.page_faults < 0) return true;
          return done.bytes_read * 12 >= whole.bytes_read * twelfths &&
                 done.page_faults * 12 >= whole.page_faults * twelfths;
        }));
        if (truncate) {
          std::filesystem::resize_file(file, truncated.size());
        } else {
          std::fstream in_place(file, std::ios::in | std::ios::out | std::ios::binary);
          in_place.write(rewritten.data(), static_cast<std::streamsize>(rewritten.size()));
        }
        std::string printed = testing_support::read_to_end(output[0]);
        int status = okapix.wait();
        ASSERT_TRUE(status == 0 || status == 1) << status << "\n" << printed;
        if (status == 1) {
          EXPECT_NE(printed.find("ERROR: CANNOT READ THE FILE personal\\live.per"),
                    std::string::npos)
              << printed;
          ++read_errors;
          continue;
        }
        if (!truncate) continue;
        std::string index = dir.read("personal/live.fat");
        bool known = false;
        for (const std::string& expected : true_indexes) known = known || index == expected;
        EXPECT_TRUE(known) << printed;
      }
    }
  }
  unsetenv("OKAPIX_THREADS");
  RecordProperty("read_errors", read_errors);
}

// OKAPIX held at a read of its personal file by the preloaded read_pause
// library, after its first bytes or half-way through, while the test cuts the
// file to half its size, adds a line to it or rewrites it in place: whether
// it scans over threads or with one, every run must see the change and end
// with the read error, keeping the older index.
TEST(ScanPieces, AFileChangedBetweenTwoReadsGivesNoIndex) {
  const std::string original = entries(std::size_t{12} << 20, true);
  std::string rewritten = original;
  rewritten.replace(rewritten.find("$(", original.size() / 4), 2, "xx");
  enum class Change { kCut, kGrow, kRewrite };
  const struct {
    Change change;
    const char* name;
  } changes[] = {{Change::kCut, "cut"}, {Change::kGrow, "grown"}, {Change::kRewrite, "rewritten"}};
  const std::string expected =
      "OKAPIX, VERSION 2.0\n\nSCANNING FILE...\n"
      "ERROR: CANNOT READ THE FILE personal\\live.per (IT CHANGED WHILE IT WAS READ)\n";
  const char* asan_options = std::getenv("ASAN_OPTIONS");
  for (const char* threads : {"1", "8"}) {
    for (std::size_t held_after : {std::size_t{1}, original.size() / 2}) {
      for (const auto& c : changes) {
        SCOPED_TRACE(std::string(threads) + " threads, held after " + std::to_string(held_after) +
                     " bytes, " + c.name);
        TempDataDir dir;
        dir.write("personal/live.per", original);
        dir.write("personal/live.fat", "older index");
        const std::filesystem::path file = dir.path() / "personal/live.per";
        // A time long past, which the rewrite below cannot leave as it is,
        // however coarse the file system's clock.
        std::filesystem::last_write_time(
            file, std::filesystem::last_write_time(file) - std::chrono::hours(24 * 365));
        struct stat status {};
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        const std::string fifos = (dir.path() / "pause").string();
        ASSERT_EQ(mkfifo((fifos + ".held").c_str(), 0600), 0);
        ASSERT_EQ(mkfifo((fifos + ".go").c_str(), 0600), 0);
        int output[2];
        ASSERT_EQ(pipe(output), 0);
        testing_support::RunningProgram okapix(
            "/usr/bin/env",
            {"LD_PRELOAD=" READ_PAUSE_LIBRARY, "READ_PAUSE_INODE=" + std::to_string(status.st_ino),
             "READ_PAUSE_BYTES=" + std::to_string(held_after), "READ_PAUSE_FIFOS=" + fifos,
             std::string("OKAPIX_THREADS=") + threads,
             // The sanitizers' run-time library then comes second.
             std::string("ASAN_OPTIONS=") + (asan_options ? asan_options : "") +
                 ":verify_asan_link_order=0",
             OKAPIX_BINARY, "live"},
            dir.path(), output[1]);
        close(output[1]);
        // The moment: the read is done, the next one not yet begun.
        int held = open((fifos + ".held").c_str(), O_RDONLY | O_NONBLOCK);
        char byte = 0;
        EXPECT_TRUE(testing_support::eventually(
            [&] { return read(held, &byte, 1) == 1 || !still_running(okapix.pid()); }));
        close(held);
        ASSERT_TRUE(still_running(okapix.pid())) << "OKAPIX ended without reaching the moment";
        switch (c.change) {
          case Change::kCut:
            std::filesystem::resize_file(file, original.size() / 2);
            break;
          case Change::kGrow:
            std::ofstream(file, std::ios::binary | std::ios::app) << "$(299 C) one more\r\n";
            break;
          case Change::kRewrite:
            std::fstream(file, std::ios::in | std::ios::out | std::ios::binary)
                .write(rewritten.data(), static_cast<std::streamsize>(rewritten.size()));
            break;
        }
        int go = -1;
        EXPECT_TRUE(testing_support::eventually(
            [&] { return (go = open((fifos + ".go").c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }));
        EXPECT_EQ(write(go, "g", 1), 1);
        close(go);
        std::string printed = testing_support::read_to_end(output[0]);
        EXPECT_EQ(okapix.wait(), 1);
        EXPECT_EQ(printed, expected);
        EXPECT_EQ(dir.read("personal/live.fat"), "older index");
        EXPECT_EQ(dir.list(), (std::vector<std::string>{"pause.go", "pause.held", "personal",
                                                        "personal/live.fat", "personal/live.per"}));
      }
    }
  }
}

}  // namespace
