// okapix-make-refdata for the command line.
#include "frame/program_main.h"
#include "tools/make_refdata.h"

// Everything the run needs comes in through io, so run_make_refdata gets its streams and file
// system as parameters and its status becomes the lambda's result.
int main(int argc, char** argv) {
  return frame::program_main(argc, argv, {"okapix-make-refdata: cannot write the standard output"},
                             [](frame::ProgramIo& io) {
                               return tools::run_make_refdata(io.arguments, io.out(), io.err(),
                                                              io.fs);
                             });
}
