// The console on POSIX systems; see terminal.h. A terminal takes the codes.
#include <unistd.h>

#include "common/terminal.h"

namespace companions {

bool is_terminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

}  // namespace companions
