// The terminal on POSIX systems; see terminal.h. A terminal takes the codes.
#include <unistd.h>

#include "common/terminal.h"

namespace companions::platform {

bool terminal_takes_codes(std::FILE* out) { return isatty(fileno(out)) != 0; }

}  // namespace companions::platform
