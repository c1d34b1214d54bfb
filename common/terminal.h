// What the console asks of the operating system: one file for each system
// (terminal_posix.cpp, terminal_windows.cpp), the rest of common/ the same
// everywhere.
#pragma once

#include <cstdio>

namespace companions {

// True when stream writes to a terminal that carries out the ANSI control
// codes. A Windows console does so in its virtual-terminal mode, which this
// turns on (and sets back when the program ends); a console that has no such
// mode, a pipe or a file is none.
bool is_terminal(std::FILE* stream);

}  // namespace companions
