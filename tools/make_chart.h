// okapix-make-chart: writes a chart source for OKAPIX from the nuclide
// table, coloured by one of its properties, or from a table of the user's
// own, coloured by the classes of one of its columns. See
// man/okapix-make-chart.1.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "dosfs/file.h"

namespace tools {

// One run with the command-line arguments (without the program's name):
// the source goes to out, or replaces the file of -o whole; messages and
// warnings go to err. Returns the exit status: 0 written (or help or version
// shown), 1 bad data or a file that cannot be read or written, 2 bad
// arguments. Nothing is written on any failure.
int run_make_chart(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   dosfs::FileSystem& fs);

}  // namespace tools
