/*
 * Sends program output to a C stream in two ways: a console that flushes after each write, and a
 * stream buffer that flushes in sync. Both clear errno before the call and keep the first failure,
 * with EIO where errno stayed 0. After a failure the console still tries later writes, while the
 * buffer refuses them.
 */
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

std::streamsize StdoutStreamBuffer::xsputn(const char* data, std::streamsize size) {
  if (error_ != 0) return 0;
  errno = 0;
  const std::size_t count = static_cast<std::size_t>(size);
  const std::size_t written = std::fwrite(data, 1, count, out_);
  if (written != count) {
    error_ = errno != 0 ? errno : EIO;
    std::clearerr(out_);
  }
  return static_cast<std::streamsize>(written);
}

StdoutStreamBuffer::int_type StdoutStreamBuffer::overflow(int_type c) {
  // An eof argument carries no character: nothing is written, and a value other than eof reports
  // success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

int StdoutStreamBuffer::sync() {
  if (error_ != 0) return -1;
  errno = 0;
  if (std::fflush(out_) != 0) {
    error_ = errno != 0 ? errno : EIO;
    std::clearerr(out_);
    return -1;
  }
  return 0;
}

void StdoutConsole::clear_screen() {
  // ANSI: erase the whole display, then move the cursor to the top left.
  if (is_terminal(out_)) write("\x1b[2J\x1b[H");
}

}  // namespace companions
