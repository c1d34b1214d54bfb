// OKAPIX: indexes a personal file ("personal\\NAME.per" -> ".fat") or
// compiles a colour-chart source ("personal\\NAME.cmp" -> ".bin"), whichever
// exists, the personal file first.
#pragma once

#include <string>
#include <vector>

#include "common/console.h"
#include "dosfs/file.h"

namespace okapix {

// Runs OKAPIX with the given arguments (program name excluded) in the data
// directory of fs. Everything is printed on console; the result is the exit
// status (kExitOk, kExitFatal or kExitUsage of common/run_end.h).
int run(const std::vector<std::string>& arguments, companions::Console& console,
        dosfs::FileSystem& fs);

}  // namespace okapix
