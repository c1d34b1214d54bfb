// OKAPIX: indexes a personal file ("personal\\NAME.per" -> ".fat") or
// compiles a colour-chart source ("personal\\NAME.cmp" -> ".bin"), whichever
// exists, the personal file first.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/console.h"
#include "dosfs/file.h"
#include "okapix/index/scan_file.h"
#include "okapix/read/read_plan.h"

namespace okapix {

// What a run takes from its environment beside the arguments, and what a
// test may set in its place.
struct RunSettings {
  // The value of OKAPIX_THREADS, when it is set: how many threads read a
  // large personal file or chart source (see threads_asked() in
  // read/read_plan.h).
  std::optional<std::string> threads;
  // Where a value that OKAPIX cannot use is said (standard error); nowhere
  // when null. The run goes on without it.
  companions::Console* warnings = nullptr;
  // How a personal file is scanned, and how a chart source's data lines are
  // read, in place of what threads and the size of the file decide (tests).
  std::optional<ScanPlan> scan_plan;
  std::optional<ReadPlan> assign_plan;
};

// Runs OKAPIX with the given arguments (program name excluded) in the data
// directory of fs. Everything is printed on console; the result is the exit
// status (kExitOk, kExitFatal or kExitUsage of common/run_end.h).
int run(const std::vector<std::string>& arguments, companions::Console& console,
        dosfs::FileSystem& fs, const RunSettings& settings = {});

}  // namespace okapix
