// What the console asks of the operating system: one file for each system
// (terminal_posix.cpp, terminal_windows.cpp), the rest of common/ the same
// everywhere.
#pragma once

#include <cstdio>

namespace companions {

// True when stream writes to a terminal (a console window on Windows).
bool is_terminal(std::FILE* stream);

}  // namespace companions
