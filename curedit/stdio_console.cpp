// The real text screen; see stdio_console.h.
#include "stdio_console.h"

#include <cctype>

namespace curedit {

std::optional<char> StdioConsole::read_word_initial() {
  int c = std::fgetc(in_);
  while (c != EOF && std::isspace(c)) c = std::fgetc(in_);
  if (c == EOF) return std::nullopt;
  char initial = static_cast<char>(c);
  while (c != EOF && !std::isspace(c)) c = std::fgetc(in_);
  return initial;
}

}  // namespace curedit
