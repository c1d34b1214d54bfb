#include "common/console.h"

#include <cerrno>

#include "common/terminal.h"

namespace companions {

void StdoutConsole::write(std::string_view text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
    if (error_ == 0) error_ = errno != 0 ? errno : EIO;
    std::clearerr(out_);
  }
}

void StdoutConsole::clear_screen() {
  // ANSI: erase the whole display, then move the cursor to the top left.
  if (is_terminal(out_)) write("\x1b[2J\x1b[H");
}

}  // namespace companions
