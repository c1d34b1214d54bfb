// What the installed tools say of their outputs (frame/run_output.h). They
// refuse no input and print no line of their own for a stop, so of the
// frame's texts they have the failure's alone; the run's end puts the
// tool's name before it.
#pragma once

#include "frame/run_output.h"

namespace tools {

inline constexpr frame::OutputTexts kOutputTexts = {.cannot_write = "cannot write {file}"};

}  // namespace tools
