/*
 * Writes text to standard output, flushing after each write and keeping the first failure's errno
 * in error_.
 */
#include "console.h"

#include <cerrno>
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
  // Cleared first so that a stale errno is not taken for this write's; if it stays 0, EIO stands
  // in.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    if (error_ == 0) error_ = errno != 0 ? errno : EIO;
    std::clearerr(stdout);
  }
}

void StdoutConsole::clear_screen() {
  if (companions_isatty(1)) write("\x1b[2J\x1b[H");
}

}  // namespace okapix
