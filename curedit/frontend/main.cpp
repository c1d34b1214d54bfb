// curedit for the desktop: the real console, the SDL window and the files
// below the current directory.
#include <cstdio>
#include <exception>

#include "curedit/curedit.h"
#include "curedit/frontend/sdl_screen.h"
#include "curedit/program_end.h"
#include "curedit/stdio_console.h"

int main() {
  try {
    curedit::StdioConsole console;
    curedit::frontend::SdlScreen screen;
    dosfs::FileSystem fs(".");
    return curedit::run_curedit(curedit::Platform{console, screen, screen, screen, fs});
  } catch (const std::exception& error) {
    std::printf("ERROR: %s\n", error.what());
  }
  return curedit::kExitFatal;
}
