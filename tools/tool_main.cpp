#include "tools/tool_main.h"

#include <cerrno>
#include <iostream>

#include "common/standard_output.h"
#include "dosfs/stop_signals.h"

namespace tools {

int tool_main(std::string_view name, int argc, char** argv, ToolRun run) {
  const bool output_open = dosfs::reserve_standard_streams();
  dosfs::StopSignals stop_signals;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  dosfs::FileSystem fs(".");
  int status = run(arguments, std::cout, std::cerr, fs);
  // A source, a help text or a count that did not reach standard output
  // whole makes a failed run. The stream keeps no errno of a write that
  // failed before.
  std::cout.flush();
  const std::string cannot_write = std::string(name) + ": cannot write the standard output";
  return companions::finish_standard_output(status, output_open, std::cout ? 0 : EIO,
                                            dosfs::stop_signal() != 0, cannot_write);
}

}  // namespace tools
