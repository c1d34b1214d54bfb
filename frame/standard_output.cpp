// The end of a program's standard output; see standard_output.h.
#include "frame/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/fill.h"
#include "common/run_end.h"

namespace frame {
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
    const std::string line =
        companions::with_reason(std::string(cannot_write), std::strerror(error)) + "\n";
    std::fputs(line.c_str(), stderr);
  }
  if (status == companions::kExitOk && (error != 0 || stopped)) return companions::kExitFatal;
  return status;
}

}  // namespace frame
