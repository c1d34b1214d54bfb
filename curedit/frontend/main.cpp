// curedit for the desktop: the command line, the real console, the SDL
// window and the files below the current directory.
#include <exception>
#include <string_view>
#include <vector>

#include "common/fill.h"
#include "common/run_end.h"
#include "curedit/curedit.h"
#include "curedit/frontend/sdl_screen.h"
#include "curedit/messages.h"
#include "curedit/stdio_console.h"
#include "dosfs/stop_signals.h"
#include "frame/program_main.h"

namespace {

int run(frame::ProgramIo& io) {
  const std::vector<std::string_view> arguments(io.arguments.begin(), io.arguments.end());
  switch (curedit::read_command_line(arguments)) {
    case curedit::Request::kHelp:
      io.out() << curedit::messages::kHelp;
      return companions::kExitOk;
    case curedit::Request::kVersion:
      io.out() << curedit::version_line() << "\n";
      return companions::kExitOk;
    case curedit::Request::kBadArguments:
      io.err() << curedit::messages::kUsage;
      return companions::kExitUsage;
    case curedit::Request::kEdit:
      break;
  }
  // A file size limit then fails the write that reaches it, which cuts its
  // partial record off and ends the program with the file error, instead of
  // killing it in the middle of a record.
  dosfs::fail_writes_past_size_limit();
  try {
    curedit::StdioConsole console;
    curedit::frontend::SdlScreen screen;
    return curedit::run_curedit(curedit::Devices{console, screen, screen, screen, io.fs});
  } catch (const std::exception& error) {
    io.console().write_line(
        companions::fill(curedit::messages::kUnforeseen, {{"what", error.what()}}));
  }
  return companions::kExitFatal;
}

}  // namespace

int main(int argc, char** argv) {
  // The window takes SIGINT and SIGTERM as the end of the editing, as it
  // takes Esc: they stop no file operation.
  return frame::program_main(argc, argv,
                             {curedit::messages::kCannotWriteOutput, /*stop_signals=*/false}, run);
}
