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

namespace okapix {

// What a test may set in place of what a run takes from its environment.
struct RunSettings {
  // How a personal file is scanned; unset, OKAPIX_THREADS and the size of
  // the file decide.
  std::optional<ScanPlan> scan_plan;
};

// Runs OKAPIX with the given arguments (program name excluded) in the data
// directory of fs. Everything is printed on console; the result is the exit
// status (kExitOk, kExitFatal or kExitUsage of common/run_end.h).
int run(const std::vector<std::string>& arguments, companions::Console& console,
        dosfs::FileSystem& fs, const RunSettings& settings = {});

}  // namespace okapix
