// chartview for the command line: standard output and error, the current
// directory.
#include <iostream>

#include "chartview/chartview.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  dosfs::FileSystem fs(".");
  int status = viewer::run(arguments, std::cout, std::cerr, fs);
  std::cout.flush();
  return status;
}
