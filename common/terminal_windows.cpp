// The console on Windows; see terminal.h.
#include <io.h>

#include "common/terminal.h"

namespace companions {

bool is_terminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

}  // namespace companions
