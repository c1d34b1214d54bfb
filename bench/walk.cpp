// bench_walk FILE [ROUNDS]: the processor time of the indexer's scan of
// blocks in memory, without the reading: FILE is cut into the runs of whole
// reads that the scan's blocks hold, each run is copied into a block that
// then sits in the processor's cache, and only the scan of the block is
// timed. Prints the best of ROUNDS rounds (default 5), in ms per GiB, for
// the scan (scan_reads), the walk alone with every instruction set
// (walk_lines, taking each "$" line), and the plain scan read by read.
// Checks that all give the same summary, so that no variant is timed that
// does less.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "memory_bytes.h"
#include "okapix/index/personal_rules.h"
#include "okapix/index/scan_reads.h"
#include "okapix/index/scan_summary.h"
#include "okapix/read/block_reader.h"
#include "okapix/read/line_walk.h"
#include "okapix/read/read_plan.h"

namespace {

struct Run {
  std::size_t begin;
  std::size_t size;
};

class CountingLines final : public okapix::StopLines {
 public:
  bool take(const char* start) override {
    taken += static_cast<unsigned char>(start[0]);
    return true;
  }
  std::uint64_t taken = 0;
};

template <typename F>
double best_ms_per_gib(int rounds, std::size_t bytes, F&& scan_all) {
  double best = 1e30;
  for (int round = 0; round < rounds; ++round) {
    double seconds = scan_all();
    best = std::min(best, seconds);
  }
  return best * 1000.0 * static_cast<double>(1 << 30) / static_cast<double>(bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: bench_walk FILE [ROUNDS]\n");
    return 2;
  }
  const int rounds = argc == 3 ? std::max(1, std::atoi(argv[2])) : 5;
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::perror(argv[1]);
    return 1;
  }
  // The file's bytes as the scan's blocks hold them: runs of whole reads.
  testing_support::MemoryBytes source(
      std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  const std::string& bytes = source.bytes;
  std::vector<Run> runs;
  {
    okapix::BlockReader reader(source, okapix::kMaxRead, okapix::kReadBlock);
    okapix::ReadRun run;
    while (reader.next_run(run)) {
      runs.push_back({static_cast<std::size_t>(run.offset), run.size});
    }
  }
  constexpr std::size_t kAlignment = 64;
  std::unique_ptr<char[]> storage(new char[okapix::kReadBlock + kAlignment + 64]);
  char* block =
      storage.get() +
      (kAlignment - reinterpret_cast<std::uintptr_t>(storage.get()) % kAlignment) % kAlignment;

  using Clock = std::chrono::steady_clock;
  auto time_each = [&](auto&& scan_one) {
    double seconds = 0;
    for (const Run& run : runs) {
      // The run where the scan's block would hold it: as far from a 64-byte
      // boundary as in the file.
      char* at = block + run.begin % kAlignment;
      std::memcpy(at, bytes.data() + run.begin, run.size);
      auto start = Clock::now();
      scan_one(at, run);
      seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    return seconds;
  };

  okapix::ScanSummary fast;
  double scan = best_ms_per_gib(rounds, bytes.size(), [&] {
    fast = okapix::ScanSummary{};
    return time_each([&](const char* at, const Run& run) {
      okapix::merge_summary(fast, okapix::scan_reads(std::string_view(at, run.size),
                                                     static_cast<std::int64_t>(run.begin)));
    });
  });
  okapix::ScanSummary plain;
  double one_by_one = best_ms_per_gib(std::min(rounds, 2), bytes.size(), [&] {
    plain = okapix::ScanSummary{};
    return time_each([&](const char* at, const Run& run) {
      okapix::merge_summary(plain,
                            okapix::scan_reads_one_by_one(std::string_view(at, run.size),
                                                          static_cast<std::int64_t>(run.begin)));
    });
  });
  if (fast.reads != plain.reads || fast.checksum != plain.checksum ||
      fast.first_offset != plain.first_offset || fast.fault != plain.fault) {
    std::fprintf(stderr, "bench_walk: the scan and the plain scan differ\n");
    return 1;
  }
  std::printf("%-34s %8.1f ms per GiB\n", "scan (scan_reads)", scan);

  struct Variant {
    const char* name;
    okapix::WalkInstructions instructions;
  } variants[] = {
      {"walk alone, best instructions", okapix::WalkInstructions::kBest},
      {"walk alone, AVX-512", okapix::WalkInstructions::kAvx512},
      {"walk alone, AVX2", okapix::WalkInstructions::kAvx2},
      {"walk alone, baseline instructions", okapix::WalkInstructions::kBaseline},
      {"walk alone, plain code", okapix::WalkInstructions::kPlain},
  };
  std::int64_t lines = -1;
  for (const Variant& variant : variants) {
    if (!okapix::has_walk_instructions(variant.instructions)) continue;
    std::int64_t walked = 0;
    double walk = best_ms_per_gib(rounds, bytes.size(), [&] {
      walked = 0;
      return time_each([&](const char* at, const Run& run) {
        CountingLines taker;
        okapix::LineWalk result = okapix::walk_lines(at, at + run.size, okapix::kMaxOtherLine, '$',
                                                     taker, variant.instructions);
        walked += result.lines;
      });
    });
    if (lines >= 0 && walked != lines) {
      std::fprintf(stderr, "bench_walk: the walks differ\n");
      return 1;
    }
    lines = walked;
    std::printf("%-34s %8.1f ms per GiB\n", variant.name, walk);
  }
  std::printf("%-34s %8.1f ms per GiB\n", "plain scan, read by read", one_by_one);
  return 0;
}
