// The line that every program adds to the message that says where it is
// started (a data directory without the folder it looked for), where the
// programs were installed with their example data directory.
#pragma once

#include <optional>
#include <string>

namespace frame {

// "An example data directory to copy and start in: " and its path; nullopt
// where there is none (a program run from its build tree).
std::optional<std::string> example_data_line();

}  // namespace frame
