// OKAPIX: indexes a personal file ("personal\\NAME.per" -> ".fat") or
// compiles a colour-chart source ("personal\\NAME.cmp" -> ".bin"), whichever
// exists, the personal file first.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/console.h"
#include "dosfs/file.h"

namespace okapix {

// What a run takes from its environment beside the arguments.
struct Environment {
  // The value of OKAPIX_THREADS, when it is set: how many threads scan a
  // large personal file (see threads_asked() in index/scan_file.h).
  std::optional<std::string> threads;
  // Where a value that OKAPIX cannot use is said (standard error); nowhere
  // when null. The run goes on without it.
  companions::Console* warnings = nullptr;
};

// Runs OKAPIX with the given arguments (program name excluded) in the data
// directory of fs. Everything is printed on console; the result is the exit
// status (kExitOk, kExitFatal or kExitUsage of common/run_end.h).
int run(const std::vector<std::string>& arguments, companions::Console& console,
        dosfs::FileSystem& fs, const Environment& environment = {});

}  // namespace okapix
