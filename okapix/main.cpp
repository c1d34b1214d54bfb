// OKAPIX for the command line: the real console and the current directory.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "okapix/okapix.h"
#include "okapix/run.h"

int main(int argc, char** argv) {
  try {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    okapix::StdoutConsole console;
    dosfs::FileSystem fs(".");
    return okapix::run(arguments, console, fs);
  } catch (const std::bad_alloc&) {
    std::fputs("Too Few Memory To Run OKAPIX\n", stdout);
  } catch (const std::exception& error) {
    std::printf("ERROR: %s\n", error.what());
  }
  return okapix::kExitFatal;
}
