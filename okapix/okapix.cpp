// The entry point of OKAPIX: the command line, the file names, and which job
// the run does.
#include "okapix/okapix.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/version.h"
#include "okapix/chart/compile_chart.h"
#include "okapix/help.h"
#include "okapix/index/personal_scanner.h"
#include "okapix/messages.h"
#include "okapix/run.h"

namespace okapix {
namespace {

int show_usage(Run& run) {
  for (std::string_view line : messages::kUsage) run.print_line(line);
  return kExitUsage;
}

int show_help(Run& run) {
  run.console.clear_screen();
  for (std::string_view line : messages::kHelp) run.print_line(line);
  show_usage(run);
  return kExitOk;
}

// True when the data directory holds a folder of that name (any letter case).
bool has_folder(const dosfs::FileSystem& fs, std::string_view name) {
  std::error_code ec;
  return std::filesystem::is_directory(fs.resolve(name), ec);
}

// The data directory as an absolute path, for the lines that say where
// OKAPIX looked.
std::string data_directory(const dosfs::FileSystem& fs) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(fs.root(), ec).lexically_normal();
  if (ec) path = fs.root();
  std::string text = path.string();
  if (text.size() > 1 && text.back() == std::filesystem::path::preferred_separator) text.pop_back();
  return text;
}

// Printed after the message of a failed run: the folder that is missing,
// where OKAPIX looked for it, and where OKAPIX is started.
void print_where_to_start(Run& run) {
  if (!has_folder(run.fs, "personal")) {
    run.print_line(std::string(help::kNoPersonalFolder_1) + data_directory(run.fs) +
                   std::string(help::kNoPersonalFolder_2));
  } else if (!run.chart_file_name.empty() && !has_folder(run.fs, "Refdata")) {
    run.print_line(std::string(help::kNoRefdataFolder_1) + data_directory(run.fs) +
                   std::string(help::kNoRefdataFolder_2));
  }
}

// Opens path for reading into run.input_file; true when it opened, false
// when there is no such file. Any other failure ends the run.
bool open_input(Run& run, const std::string& path) {
  int error_number = 0;
  run.input_file_name = path;
  run.input_path = run.fs.resolve(path);
  run.input_file = run.fs.open_native(run.input_path, dosfs::OpenMode::kRead, error_number);
  if (run.input_file.is_open() || is_absent(error_number)) return run.input_file.is_open();
  run.print_and_end(io_failure_message(messages::kCannotRead, path, error_number));
}

int dispatch(Run& run, const std::vector<std::string>& arguments) {
  // The options of today come before the banner and before any file.
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    run.print(help::kText);
    return kExitOk;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    run.print_line("OKAPIX " + std::string(companions::kVersion));
    return kExitOk;
  }
  run.print_line(messages::kVersion);
  if (arguments.size() != 1) return show_usage(run);
  const std::string& name = arguments[0];
  run.work_buffer = "personal\\" + name;
  if (name.starts_with('?')) return show_help(run);
  // An empty name would name the file ".per" itself.
  if (name.empty() || run.work_buffer.find('.') != std::string::npos) return show_usage(run);

  if (open_input(run, run.work_buffer + ".per")) {
    run.work_buffer = "PERSONAL\\" + name + ".fat";
    const char* threads = std::getenv("OKAPIX_THREADS");
    ScanPlan plan;
    plan.threads =
        scan_threads(threads != nullptr ? std::optional<std::string_view>(threads) : std::nullopt);
    scan_personal_file(run, plan);
    run.input_file.close();  // fully read: a failing close loses nothing
    if (int error_number = run.output_file.commit(); error_number != 0) {
      run.print_and_end(io_failure_message(messages::kCannotWrite, run.work_buffer, error_number));
    }
    run.print_line(messages::kScanningFinished);
    return kExitOk;
  }

  if (!open_input(run, run.work_buffer + ".cmp")) {
    run.print_and_end(run.work_buffer + ".cmp" + std::string(messages::kDoesNotExist));
  }
  run.chart_file_name = run.work_buffer + ".bin";
  compile_chart(run);
  run.input_file.close();
  return kExitOk;
}

}  // namespace

int run(const std::vector<std::string>& arguments, Console& console, dosfs::FileSystem& fs) {
  Run state(console, fs);
  try {
    return dispatch(state, arguments);
  } catch (const EndOfRun& end) {
    state.output_file.discard();
    state.print_line(end.message);
    if (end.status == kExitFatal) print_where_to_start(state);
    return end.status;
  }
}

}  // namespace okapix
