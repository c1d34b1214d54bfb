// The real text screen; see stdio_console.h.
#include "stdio_console.h"

#include <unistd.h>

#include <cctype>

namespace curedit {

void StdioConsole::write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fflush(out_);
}

void StdioConsole::clear_screen() {
  // ANSI: erase the whole display, then move the cursor to the top left.
  if (isatty(fileno(out_))) write("\x1b[2J\x1b[H");
}

std::optional<char> StdioConsole::read_word_initial() {
  int c = std::fgetc(in_);
  while (c != EOF && std::isspace(c)) c = std::fgetc(in_);
  if (c == EOF) return std::nullopt;
  char initial = static_cast<char>(c);
  while (c != EOF && !std::isspace(c)) c = std::fgetc(in_);
  return initial;
}

}  // namespace curedit
