// chartview for the command line: standard output and error, the current
// directory.
#include <iostream>

#include "chartview/chartview.h"
#include "chartview/messages.h"
#include "common/console.h"
#include "common/standard_output.h"
#include "dosfs/stop_signals.h"

int main(int argc, char** argv) {
  const bool output_open = dosfs::reserve_standard_streams();
  dosfs::StopSignals stop_signals;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  dosfs::FileSystem fs(".");
  companions::StdoutStreamBuffer stdout_buffer;
  std::ostream out(&stdout_buffer);
  int status = viewer::run(arguments, out, std::cerr, fs);
  out.flush();
  // A run that was told to stop or could not say what it did has not ended
  // well, whatever became of the picture.
  return companions::finish_standard_output(status, output_open, stdout_buffer.error(),
                                            dosfs::stop_signal() != 0,
                                            viewer::messages::kCannotWriteOutput);
}
