// OKAPIX: indexes a personal file ("personal\\NAME.per" -> ".fat") or
// compiles a colour-chart source ("personal\\NAME.cmp" -> ".bin"), whichever
// exists, the personal file first.
#pragma once

#include <string>
#include <vector>

#include "dosfs/file.h"
#include "okapix/console.h"

namespace okapix {

// Runs OKAPIX with the given arguments (program name excluded) in the data
// directory of fs. Everything is printed on console; the result is the exit
// status (kExitOk, kExitFatal or kExitUsage of run.h).
int run(const std::vector<std::string>& arguments, Console& console, dosfs::FileSystem& fs);

}  // namespace okapix
