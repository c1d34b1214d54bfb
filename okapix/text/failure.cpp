/*
 * Builds failure messages by filling a template and adding the system's reason, and leaves both
 * the error texts and the test for absence to dosfs.
 */
#include "okapix/text/failure.h"

#include <cerrno>

#include "common/fill.h"
#include "dosfs/status.h"

namespace okapix {

std::string io_failure_message(std::string_view what, std::string_view dos_path, int error_number) {
  return companions::with_reason(companions::fill(what, {{"file", dos_path}}),
                                 error_number != 0 ? dosfs::error_text(error_number) : "");
}

bool is_absent(int error_number) { return dosfs::names_no_file(error_number); }

}  // namespace okapix
