// chartview for the command line: standard output and error, the current
// directory.
#include "chartview/chartview.h"
#include "chartview/messages.h"
#include "frame/program_main.h"

int main(int argc, char** argv) {
  return frame::program_main(
      argc, argv, {viewer::messages::kCannotWriteOutput},
      [](frame::ProgramIo& io) { return viewer::run(io.arguments, io.out(), io.err(), io.fs); });
}
