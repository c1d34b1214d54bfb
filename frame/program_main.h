// The main of every program: the standard streams made safe to use, the
// stop signals caught, the command line and the current directory handed to
// the program's run, and, at the end, the check that standard output took
// what the run wrote. A program's main is one call of program_main; the run
// it is given is the program's own.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "dosfs/file.h"

namespace frame {

// What a run is handed. Its streams are made when they are first asked
// for, so that a run that speaks to its console alone (OKAPIX) makes none:
// a stream buffer's locale costs more than such a run's own work.
class ProgramIo {
 public:
  ProgramIo(const std::vector<std::string>& arguments, dosfs::FileSystem& fs)
      : arguments(arguments), fs(fs) {}
  ProgramIo(const ProgramIo&) = delete;
  ProgramIo& operator=(const ProgramIo&) = delete;

  const std::vector<std::string>& arguments;  // the program's name left out
  dosfs::FileSystem& fs;                      // the current directory

  // Standard output, flushed at every write.
  companions::Console& console() { return console_; }
  // Standard output as a stream.
  std::ostream& out();
  // Standard error as a stream, unbuffered; standard output is flushed
  // before each write to it, so that the two keep their order in one file.
  std::ostream& err();

  // Flushes out; errno of the first write to standard output that failed,
  // through the console or out, 0 when none did.
  int finish_writing();

 private:
  companions::StdoutConsole console_;
  std::optional<companions::StdoutStreamBuffer> out_buffer_;
  std::optional<std::ostream> out_;
  std::optional<companions::StdoutStreamBuffer> err_buffer_;
  std::optional<std::ostream> err_;
};

// What differs between the programs' mains.
struct ProgramFrame {
  // The line on standard error when standard output did not take all that
  // the run wrote there; the system's reason follows in brackets.
  std::string_view cannot_write_output;
  // Whether SIGINT, SIGTERM and SIGHUP stop the run (dosfs/stop_signals.h).
  // Not in curedit, whose window takes them as the end of the editing.
  bool stop_signals = true;
};

using ProgramRun = int (*)(ProgramIo& io);

// Runs run with the arguments of main in the current directory and returns
// the program's exit status: run's, made kExitFatal where a run that ended
// well could not write its standard output whole or was stopped
// (standard_output.h).
int program_main(int argc, char** argv, const ProgramFrame& frame, ProgramRun run);

}  // namespace frame
