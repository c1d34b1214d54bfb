// okapix-make-refdata: stand-in reference tables for OKAPIX (Refdata's
// Col2.if1, Fat.if1 and Check.if1) from the nuclide table, and optionally an
// example chart source. See man/okapix-make-refdata.1.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "dosfs/file.h"

namespace tools {

// One run with the command-line arguments (without the program's name):
// messages go to err, help and version to out. Returns the exit status: 0
// written (or help or version shown), 1 a file that cannot be read or
// written, 2 bad arguments. The files are written as one set.
int run_make_refdata(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err, dosfs::FileSystem& fs);

}  // namespace tools
