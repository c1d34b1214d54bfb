// The entry point of OKAPIX: the command line, the file names, and which job
// the run does.
#include "okapix/okapix.h"

#include "okapix/chart/compile_chart.h"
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
  run.print_line(messages::kVersion);
  if (arguments.size() != 1) return show_usage(run);
  const std::string& name = arguments[0];
  run.work_buffer = "personal\\" + name;
  if (name.starts_with('?')) return show_help(run);
  if (run.work_buffer.find('.') != std::string::npos) return show_usage(run);

  if (open_input(run, run.work_buffer + ".per")) {
    run.work_buffer = "PERSONAL\\" + name + ".fat";
    scan_personal_file(run);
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
    return end.status;
  }
}

}  // namespace okapix
