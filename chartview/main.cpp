// chartview for the command line: standard output and the current directory.
#include <iostream>

#include "chartview/chartview.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  dosfs::FileSystem fs(".");
  int status = viewer::run(arguments, std::cout, fs);
  std::cout.flush();
  return status;
}
