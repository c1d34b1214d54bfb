// The console on Windows; see terminal.h. Only a console is a terminal (the
// C library also calls the null device one), and the codes need its
// virtual-terminal mode, which Windows 10 and later have.
#include <io.h>
#include <windows.h>

#include "common/terminal.h"

namespace companions {
namespace {

// The console's mode as it was before this program changed it, put back at
// the end of the program, so that the command prompt gets its console as it
// left it.
struct SavedMode {
  HANDLE console = INVALID_HANDLE_VALUE;
  DWORD mode = 0;
  ~SavedMode() {
    if (console != INVALID_HANDLE_VALUE) SetConsoleMode(console, mode);
  }
};

}  // namespace

bool is_terminal(std::FILE* stream) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return false;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  if (!SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return false;
  static SavedMode saved;
  if (saved.console == INVALID_HANDLE_VALUE) {
    saved.console = handle;
    saved.mode = mode;
  }
  return true;
}

}  // namespace companions
