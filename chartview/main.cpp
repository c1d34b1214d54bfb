// chartview for the command line: standard output and error, the current
// directory.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "chartview/chartview.h"
#include "common/run_end.h"
#include "dosfs/stop_signals.h"

int main(int argc, char** argv) {
  const bool output_open = dosfs::reserve_standard_streams();
  dosfs::StopSignals stop_signals;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  dosfs::FileSystem fs(".");
  int status = viewer::run(arguments, std::cout, std::cerr, fs);
  // A run that was told to stop or could not say what it did has not ended
  // well, whatever became of the picture.
  std::cout.flush();
  errno = 0;
  bool output_failed =
      !output_open || !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout);
  if (output_failed) {
    std::fprintf(stderr, "ERROR: cannot write the standard output (%s)\n",
                 std::strerror(!output_open ? EBADF
                               : errno != 0 ? errno
                                            : EIO));
  }
  if (status == companions::kExitOk && (output_failed || dosfs::stop_signal() != 0)) {
    status = companions::kExitFatal;
  }
  return status;
}
