// The last step of a program's main: whether standard output took what the
// run wrote there, and the exit status that follows from it.
#pragma once

#include <string_view>

namespace frame {

// Flushes standard output and checks that everything written to it got
// there. It did not when descriptor 1 was closed when the program started
// (output_open false: EBADF), when an earlier write failed (write_error, its
// errno, 0 for none), or when the flush or the stream's error state says so
// (its errno, or EIO where none is known). Then prints cannot_write with the
// system's text in brackets on standard error, unless the run was stopped:
// its own line says that, and a write the stop cut short is no failure of
// its own.
//
// Returns the program's exit status: status as the run gave it, except that
// a run that ended well (kExitOk) ends with kExitFatal when standard output
// failed or the run was told to stop (stopped), whatever became of its
// files.
int finish_standard_output(int status, bool output_open, int write_error, bool stopped,
                           std::string_view cannot_write);

}  // namespace frame
