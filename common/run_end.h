// How a run of any of the programs ends once it has started: a fatal
// condition anywhere below the command line throws a RunEnd, which unwinds
// to the program's run function. On the way every open file is closed by its
// destructor and every unfinished output file discarded; the run function
// prints the message as one line and returns the status, so that a whole run
// can be made and checked in-process. Nothing below it leaves the program by
// itself.
#pragma once

#include <string>
#include <utility>

namespace companions {

// Exit statuses, the same for every program.
inline constexpr int kExitOk = 0;     // normal end, help and version texts
inline constexpr int kExitFatal = 1;  // every failure of a run
inline constexpr int kExitUsage = 2;  // bad arguments

struct RunEnd {
  std::string message;  // printed followed by one line feed
  int status = kExitFatal;
};

// Ends the run with message and status. Never returns.
[[noreturn]] inline void end_run(std::string message, int status = kExitFatal) {
  throw RunEnd{std::move(message), status};
}

}  // namespace companions
