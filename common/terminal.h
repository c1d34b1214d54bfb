// What the console asks of the system: whether a stream is a terminal that
// takes the ANSI control codes. One implementation per system
// (terminal_posix.cpp, terminal_windows.cpp).
#pragma once

#include <cstdio>

namespace companions::platform {

// True when out is a terminal that carries out the ANSI control codes. A
// Windows console does so in its virtual-terminal mode, which this turns on
// (and sets back when the program ends); a console that has no such mode, a
// pipe or a file gets no codes.
bool terminal_takes_codes(std::FILE* out);

}  // namespace companions::platform
