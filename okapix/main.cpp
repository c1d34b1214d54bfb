// OKAPIX for the command line: the real console, the current directory and
// the environment.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "common/console.h"
#include "common/fill.h"
#include "common/run_end.h"
#include "frame/program_main.h"
#include "okapix/messages/messages.h"
#include "okapix/okapix.h"

namespace {

int run_okapix(frame::ProgramIo& io) {
  try {
    // settings holds only a pointer to this console, so it must live until run returns.
    companions::StdoutConsole warnings(stderr);
    okapix::RunSettings settings;
    // Unset leaves threads without a value; an empty value is stored, and read_plan treats both
    // alike.
    if (const char* threads = std::getenv("OKAPIX_THREADS")) settings.threads = threads;
    settings.warnings = &warnings;
    return okapix::run(io.arguments, io.console(), io.fs, settings);
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler must come first.
    io.console().write_line(okapix::messages::kTooFewMemory);
  } catch (const std::exception& error) {
    io.console().write_line(
        companions::fill(okapix::messages::kUnforeseen, {{"what", error.what()}}));
  }
  // Reached only after a handler has printed its message.
  return companions::kExitFatal;
}

}  // namespace

int main(int argc, char** argv) {
  return frame::program_main(argc, argv, {okapix::messages::kCannotWriteOutput}, run_okapix);
}
