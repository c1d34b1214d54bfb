// OKAPIX for the command line: the real console, the current directory and
// the environment.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/run_end.h"
#include "common/standard_output.h"
#include "dosfs/stop_signals.h"
#include "okapix/okapix.h"
#include "okapix/text/messages.h"

namespace {

int run_okapix(int argc, char** argv, companions::StdoutConsole& console) {
  try {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    dosfs::FileSystem fs(".");
    companions::StdoutConsole warnings(stderr);
    okapix::RunSettings settings;
    if (const char* threads = std::getenv("OKAPIX_THREADS")) settings.threads = threads;
    settings.warnings = &warnings;
    return okapix::run(arguments, console, fs, settings);
  } catch (const std::bad_alloc&) {
    console.write("Too Few Memory To Run OKAPIX\n");
  } catch (const std::exception& error) {
    console.write(std::string("ERROR: ") + error.what() + "\n");
  }
  return companions::kExitFatal;
}

}  // namespace

int main(int argc, char** argv) {
  const bool output_open = dosfs::reserve_standard_streams();
  dosfs::StopSignals stop_signals;
  companions::StdoutConsole console;
  int status = run_okapix(argc, argv, console);
  // Whatever the job did, a run that was told to stop or could not say what
  // it did has not ended well.
  return companions::finish_standard_output(status, output_open, console.error(),
                                            dosfs::stop_signal() != 0,
                                            okapix::messages::kCannotWriteOutput);
}
