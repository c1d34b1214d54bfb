#include "okapix/text/failure.h"

#include <cerrno>

#include "dosfs/status.h"

namespace okapix {

std::string io_failure_message(std::string_view what, std::string_view dos_path, int error_number) {
  std::string message(what);
  message.append(dos_path);
  if (error_number != 0) {
    message.append(" (");
    message.append(dosfs::error_text(error_number));
    message.append(")");
  }
  return message;
}

bool is_absent(int error_number) { return dosfs::names_no_file(error_number); }

}  // namespace okapix
