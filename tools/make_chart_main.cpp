// okapix-make-chart for the command line.
#include "frame/program_main.h"
#include "tools/make_chart.h"

// Lends the real arguments, streams and file system to run_make_chart, whose status (0, 1 or 2)
// the lambda hands back to program_main.
int main(int argc, char** argv) {
  return frame::program_main(argc, argv, {"okapix-make-chart: cannot write the standard output"},
                             [](frame::ProgramIo& io) {
                               return tools::run_make_chart(io.arguments, io.out(), io.err(),
                                                            io.fs);
                             });
}
