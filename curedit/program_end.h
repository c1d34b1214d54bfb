// How curedit ends once it has started: end_with_message unwinds, as a
// ProgramEnd, to run_curedit, which closes the display, prints the message
// line and gives back the exit status. Nothing below it leaves the program
// by itself.
#pragma once

#include <string>
#include <string_view>

namespace curedit {

inline constexpr int kExitNormal = 0;
inline constexpr int kExitFatal = 1;

struct ProgramEnd {
  std::string message;  // printed followed by one line feed
  int exit_status = kExitNormal;
};

// Ends the program with message and exit_status. Never returns.
[[noreturn]] inline void end_with_message(std::string_view message, int exit_status) {
  throw ProgramEnd{std::string(message), exit_status};
}

}  // namespace curedit
