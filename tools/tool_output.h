// What the installed tools say of their outputs (frame/run_output.h): an
// output that is one of their inputs is refused as a bad argument, and they
// print no line of their own for a stop; the run's end puts the tool's name
// before each message.
#pragma once

#include "frame/run_output.h"

namespace tools {

inline constexpr frame::OutputTexts kOutputTexts = {
    .same_file = "{output} is the file {input} itself, which it would write over",
    .same_file_status = companions::kExitUsage,
    .cannot_write = "cannot write {file}"};

}  // namespace tools
