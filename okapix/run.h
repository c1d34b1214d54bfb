// The program-wide state of one OKAPIX run and the way a run ends.
//
// A fatal condition anywhere in the program ends the run through
// print_and_end(), which unwinds to run() (okapix.h) as an EndOfRun; on the
// way every open file is closed by its destructor and every unfinished
// output file is discarded. run() prints the message and returns the exit
// status, so a whole job can be run and checked in-process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "dosfs/file.h"
#include "okapix/console.h"

namespace okapix {

// Exit statuses of OKAPIX.
inline constexpr int kExitOk = 0;     // normal end, help text
inline constexpr int kExitFatal = 1;  // every end through print_and_end
inline constexpr int kExitUsage = 2;  // usage block for bad arguments

struct EndOfRun {
  std::string message;  // printed as one message line
  int status = kExitFatal;
};

struct Run {
  Run(Console& console_in, dosfs::FileSystem& fs_in) : console(console_in), fs(fs_in) {}

  Console& console;
  dosfs::FileSystem& fs;

  // Path of the input file; on the indexing path then the index file's path.
  std::string work_buffer;
  // Path of the chart file ("personal\\" + name + ".bin").
  std::string chart_file_name;
  // The personal file or the chart source, read in binary mode.
  dosfs::File input_file;
  // The index file or the chart file: written to a temporary beside its
  // final name and renamed over it only when the run succeeds.
  dosfs::ReplaceFile output_file;
  // The path by which input_file was opened (DOS notation), for messages.
  std::string input_file_name;
  // The host path that input_file_name names: outputs are made beside it.
  std::filesystem::path input_path;
  // Number of the line last read by the current pass. Messages show the true
  // number; only the index file's LIGNES field keeps it modulo 65536.
  std::int64_t line_counter = 0;

  // Prints text followed by one line feed.
  void print_line(std::string_view text) {
    console.write(text);
    console.write("\n");
  }
  // Prints text as it is.
  void print(std::string_view text) { console.write(text); }

  // Ends the run: the message is printed as one line and the program exits
  // with the given status. Never returns.
  [[noreturn]] void print_and_end(std::string message, int status = kExitFatal) {
    throw EndOfRun{std::move(message), status};
  }
};

// "<what> <path>: <reason>" for an I/O failure the DOS program never reported.
std::string io_failure_message(std::string_view what, std::string_view dos_path, int error_number);

// True when an open failed because there is no file of that name (which the
// DOS program's messages speak of); any other failure names its reason.
bool is_absent(int error_number);

// Opens dos_path for reading. A missing file ends the run with
// absent_message; any other failure with "ERROR: CANNOT READ THE FILE
// <dos_path> (<reason>)".
dosfs::File open_or_end(Run& run, std::string_view dos_path, std::string_view absent_message);

// Creates run.output_file for dos_path, in the directory of the input file.
int create_output_beside_input(Run& run, std::string_view dos_path);

}  // namespace okapix
