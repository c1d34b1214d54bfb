// The main of every program; see program_main.h.
#include "frame/program_main.h"

#include <iostream>
#include <optional>

#include "dosfs/stop_signals.h"
#include "frame/standard_output.h"

namespace frame {

int program_main(int argc, char** argv, const ProgramFrame& frame, ProgramRun run) {
  const bool output_open = dosfs::reserve_standard_streams();
  std::optional<dosfs::StopSignals> stop_signals;
  if (frame.stop_signals) stop_signals.emplace();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  dosfs::FileSystem fs(".");
  companions::StdoutConsole console;
  companions::StdoutStreamBuffer stdout_buffer;
  std::ostream out(&stdout_buffer);
  ProgramIo io{arguments, fs, console, out, std::cerr};
  const int status = run(io);
  out.flush();
  // Whatever became of the run's files, a run that was told to stop or
  // could not say what it did has not ended well.
  const int write_error = console.error() != 0 ? console.error() : stdout_buffer.error();
  return finish_standard_output(status, output_open, write_error, dosfs::stop_signal() != 0,
                                frame.cannot_write_output);
}

}  // namespace frame
