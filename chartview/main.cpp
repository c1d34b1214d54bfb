// chartview for the command line: standard output and error, the current
// directory.
#include <cerrno>
#include <iostream>

#include "chartview/chartview.h"
#include "chartview/messages.h"
#include "common/standard_output.h"
#include "dosfs/stop_signals.h"

int main(int argc, char** argv) {
  const bool output_open = dosfs::reserve_standard_streams();
  dosfs::StopSignals stop_signals;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  dosfs::FileSystem fs(".");
  int status = viewer::run(arguments, std::cout, std::cerr, fs);
  // A run that was told to stop or could not say what it did has not ended
  // well, whatever became of the picture. The stream keeps no errno of a
  // write that failed before.
  std::cout.flush();
  return companions::finish_standard_output(status, output_open, std::cout ? 0 : EIO,
                                            dosfs::stop_signal() != 0,
                                            viewer::messages::kCannotWriteOutput);
}
