// curedit for the desktop: the command line, the real console, the SDL
// window and the files below the current directory.
#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include "common/run_end.h"
#include "curedit/curedit.h"
#include "curedit/frontend/sdl_screen.h"
#include "curedit/messages.h"
#include "curedit/stdio_console.h"
#include "dosfs/stop_signals.h"

namespace {

// Prints text on stream; status, or kExitFatal when the text could not be
// written.
int show(std::FILE* stream, std::string_view text, int status) {
  std::fwrite(text.data(), 1, text.size(), stream);
  return std::fflush(stream) == 0 && !std::ferror(stream) ? status : companions::kExitFatal;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  switch (curedit::read_command_line(arguments)) {
    case curedit::Request::kHelp:
      return show(stdout, curedit::messages::kHelp, companions::kExitOk);
    case curedit::Request::kVersion:
      return show(stdout, curedit::version_line() + "\n", companions::kExitOk);
    case curedit::Request::kBadArguments:
      show(stderr, curedit::messages::kUsage, companions::kExitUsage);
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
    dosfs::FileSystem fs(".");
    return curedit::run_curedit(curedit::Devices{console, screen, screen, screen, fs});
  } catch (const std::exception& error) {
    std::printf("ERROR: %s\n", error.what());
  }
  return companions::kExitFatal;
}
