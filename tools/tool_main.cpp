#include "tools/tool_main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "common/run_end.h"
#include "dosfs/stop_signals.h"

namespace tools {

int tool_main(std::string_view name, int argc, char** argv, ToolRun run) {
  const bool output_open = dosfs::reserve_standard_streams();
  dosfs::StopSignals stop_signals;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  dosfs::FileSystem fs(".");
  int status = run(arguments, std::cout, std::cerr, fs);
  std::cout.flush();
  errno = 0;
  bool output_failed =
      !output_open || !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout);
  if (output_failed) {
    std::cerr << name << ": cannot write the standard output ("
              << std::strerror(!output_open ? EBADF
                               : errno != 0 ? errno
                                            : EIO)
              << ")\n";
  }
  if (status == companions::kExitOk && (output_failed || dosfs::stop_signal() != 0)) {
    status = companions::kExitFatal;
  }
  return status;
}

}  // namespace tools
