// The messages of failures that the DOS program never reported, and the one
// rule for which failure to open a file counts as its absence.
#pragma once

#include <string>
#include <string_view>

namespace okapix {

// The message what (a template whose hole {file} is dos_path) of an I/O
// failure the DOS program never reported, and the system's reason in
// brackets where error_number gives one.
std::string io_failure_message(std::string_view what, std::string_view dos_path, int error_number);

// True when an open failed because there is no file of that name (which the
// DOS program's messages speak of); any other failure names its reason.
bool is_absent(int error_number);

}  // namespace okapix
