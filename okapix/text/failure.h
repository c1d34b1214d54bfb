// The messages of failures that the DOS program never reported, and the one
// rule for which failure to open a file counts as its absence.
#pragma once

#include <string>
#include <string_view>

#include "dosfs/file.h"

namespace okapix {

// "<what> <path>: <reason>" for an I/O failure the DOS program never reported.
std::string io_failure_message(std::string_view what, std::string_view dos_path, int error_number);

// True when an open failed because there is no file of that name (which the
// DOS program's messages speak of); any other failure names its reason.
bool is_absent(int error_number);

// Opens dos_path for reading. A missing file ends the run with
// absent_message; any other failure with "ERROR: CANNOT READ THE FILE
// <dos_path> (<reason>)".
dosfs::File open_or_end(dosfs::FileSystem& fs, std::string_view dos_path,
                        std::string_view absent_message);

}  // namespace okapix
