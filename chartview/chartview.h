// chartview: PNG pictures of the files that OKAPIX and curedit write, drawn
// as the host would show them.
//
//   chartview NAME         personal\NAME.bin (with Refdata\Col2.if1) as
//                          personal\NAME.png
//   chartview --html NAME  the same as a page to explore, personal\NAME.html
//   chartview --svg NAME   the same as a vector drawing, personal\NAME.svg
//   chartview --cursors    IFILES\cursor.if0 as IFILES\cursor.png
//   chartview --help       the help text (also -h and ?); --version
//
// with --n FROM-TO, --z FROM-TO and --cell PIXELS for the part of the chart
// and its size, -o FILE for the output's host path. The help, the version
// and the line reporting a written file go to out; errors, usage and where
// to start go to err. An output is written to a temporary file beside its
// name and renamed over it once complete.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "dosfs/file.h"

namespace viewer {

inline constexpr const char* kCursorPicturePath = "IFILES\\cursor.png";

// One run of chartview with these arguments in the data directory of fs; the
// exit status (common/run_end.h): kExitOk when the picture is written or the
// help shown, kExitFatal when a file is missing or refused or the picture is
// not written, kExitUsage for bad arguments.
int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
        dosfs::FileSystem& fs);

}  // namespace viewer
