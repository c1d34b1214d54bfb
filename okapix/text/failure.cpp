#include "okapix/text/failure.h"

#include <cerrno>
#include <cstring>

#include "common/run_end.h"
#include "okapix/text/messages.h"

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

bool is_absent(int error_number) { return dosfs::names_no_file(error_number); }

dosfs::File open_or_end(dosfs::FileSystem& fs, std::string_view dos_path,
                        std::string_view absent_message) {
  dosfs::File file = fs.open(dos_path, dosfs::OpenMode::kRead);
  if (file.is_open()) return file;
  const int error_number = file.status().error_number();
  if (is_absent(error_number)) companions::end_run(std::string(absent_message));
  companions::end_run(io_failure_message(messages::kCannotRead, dos_path, error_number));
}

}  // namespace okapix
