#include "okapix/run.h"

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

}  // namespace okapix
