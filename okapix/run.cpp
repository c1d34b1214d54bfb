/*
 * Opens files for a Run and creates its output, ending the run with a worded message when an open
 * for reading fails.
 */
#include "okapix/run.h"

#include <cerrno>
#include <cstring>

#include "okapix/messages.h"

namespace okapix {

std::string io_failure_message(std::string_view what, std::string_view dos_path, int error_number) {
  // Joined with nothing between: "X " and "A.TXT" give "X A.TXT", so what must bring its own
  // blank.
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

dosfs::File open_or_end(Run& run, std::string_view dos_path, std::string_view absent_message) {
  int error_number = 0;
  dosfs::File file = run.fs.open(dos_path, dosfs::OpenMode::kRead, error_number);
  if (file.is_open()) return file;
  // Tested first because print_and_end() throws, and nothing after it would run.
  if (is_absent(error_number)) run.print_and_end(std::string(absent_message));
  run.print_and_end(io_failure_message(messages::kCannotRead, dos_path, error_number));
}

int create_output_beside_input(Run& run, std::string_view dos_path) {
  // Needs run.input_path set beforehand. The result of create_at() goes back as it is, for the
  // caller to check.
  return run.output_file.create_at(run.fs,
                                   dosfs::FileSystem::resolve_beside(run.input_path, dos_path));
}

}  // namespace okapix
