// The end of a program's standard output; see standard_output.h.
#include "common/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/run_end.h"

namespace companions {
namespace {

int output_error(bool output_open, int write_error) {
  if (!output_open) return EBADF;
  if (write_error != 0) return write_error;
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return errno != 0 ? errno : EIO;
  return 0;
}

}  // namespace

int finish_standard_output(int status, bool output_open, int write_error, bool stopped,
                           std::string_view cannot_write) {
  const int error = output_error(output_open, write_error);
  // A stopped run says so in its own line; a write to standard output that
  // the stop cut short is part of the stop, not a failure of its own.
  if (error != 0 && !stopped) {
    std::fprintf(stderr, "%s (%s)\n", std::string(cannot_write).c_str(), std::strerror(error));
  }
  if (status == kExitOk && (error != 0 || stopped)) return kExitFatal;
  return status;
}

}  // namespace companions
