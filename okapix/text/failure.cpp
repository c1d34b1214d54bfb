#include "okapix/text/failure.h"

#include <cerrno>
#include <cstring>

namespace okapix {

std::string io_failure_message(std::string_view what, std::string_view dos_path, int error_number) {
  std::string message(what);
  message.append(dos_path);
  if (error_number != 0) {
    message.append(" (");
    message.append(std::strerror(error_number));
    message.append(")");
  }
  return message;
}

bool is_absent(int error_number) {
  // A path through a file that is no directory, or a name longer than the
  // system takes, names no file either.
  return error_number == ENOENT || error_number == ENOTDIR || error_number == ENAMETOOLONG;
}

}  // namespace okapix
