// What the installed tools say of their outputs (frame/run_output.h): an
// output that is one of their inputs is refused as a bad argument, and they
// print no line of their own for a stop; the run's end puts the tool's name
// before each message (kMessageLine). And the texts both tools say of their
// command line and their version.
#pragma once

#include <string_view>

#include "frame/run_output.h"

namespace tools {

inline constexpr frame::OutputTexts kOutputTexts = {
    .same_file = "{output} is the file {input} itself, which it would write over",
    .same_file_status = companions::kExitUsage,
    .cannot_write = "cannot write {file}"};

// The line of a run's end on standard error, and the version.
inline constexpr std::string_view kMessageLine = "{program}: {message}";
inline constexpr std::string_view kVersionLine = "{program} {version}";

// An option's problems, each followed by the usage.
inline constexpr std::string_view kUnknownOption = "unknown option {option}";
inline constexpr std::string_view kGivenTwice = "{option} is given twice";
inline constexpr std::string_view kNeedsValue = "{option} needs a value";

}  // namespace tools
