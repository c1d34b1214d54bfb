#include "console.h"

#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#define companions_isatty _isatty
#else
#include <unistd.h>
#define companions_isatty isatty
#endif

namespace okapix {

void StdoutConsole::write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void StdoutConsole::clear_screen() {
  if (companions_isatty(1)) write("\x1b[2J\x1b[H");
}

}  // namespace okapix
