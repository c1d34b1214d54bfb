#include "tools/tool_main.h"

#include <iostream>

#include "common/console.h"
#include "common/standard_output.h"
#include "dosfs/stop_signals.h"

namespace tools {

int tool_main(std::string_view name, int argc, char** argv, ToolRun run) {
  const bool output_open = dosfs::reserve_standard_streams();
  dosfs::StopSignals stop_signals;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  dosfs::FileSystem fs(".");
  companions::StdoutStreamBuffer stdout_buffer;
  std::ostream out(&stdout_buffer);
  int status = run(arguments, out, std::cerr, fs);
  out.flush();
  // A source, a help text or a count that did not reach standard output
  // whole makes a failed run.
  const std::string cannot_write = std::string(name) + ": cannot write the standard output";
  return companions::finish_standard_output(status, output_open, stdout_buffer.error(),
                                            dosfs::stop_signal() != 0, cannot_write);
}

}  // namespace tools
