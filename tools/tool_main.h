// What the mains of the tools share: the standard streams made safe to
// use, the stop signals, and a run whose standard output could not be
// written whole counts as failed.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dosfs/file.h"

namespace tools {

using ToolRun = int (*)(const std::vector<std::string>& arguments, std::ostream& out,
                        std::ostream& err, dosfs::FileSystem& fs);

// Runs run with the arguments of main in the current directory; returns
// the exit status. name is the tool's, for the message of an unwritable
// standard output.
int tool_main(std::string_view name, int argc, char** argv, ToolRun run);

}  // namespace tools
