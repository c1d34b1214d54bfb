// The entry point of OKAPIX: the command line, the file names, and which job
// the run does. The jobs (index/, chart/) take open files and give what goes
// into the output; the files are opened, created and committed here.
#include "okapix/okapix.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <variant>

#include "common/run_end.h"
#include "common/version.h"
#include "dosfs/program_files.h"
#include "okapix/chart/compile_chart.h"
#include "okapix/help.h"
#include "okapix/index/personal_scanner.h"
#include "okapix/reference_files.h"
#include "okapix/text/failure.h"
#include "okapix/text/messages.h"

namespace okapix {
namespace {

using companions::Console;
using companions::end_run;
using companions::kExitFatal;
using companions::kExitOk;
using companions::kExitUsage;

int show_usage(Console& console) {
  for (std::string_view line : messages::kUsage) console.write_line(line);
  return kExitUsage;
}

int show_help(Console& console) {
  console.clear_screen();
  for (std::string_view line : messages::kHelp) console.write_line(line);
  show_usage(console);
  return kExitOk;
}

// The data directory as an absolute path, for the lines that say where
// OKAPIX looked.
std::string data_directory(const dosfs::FileSystem& fs) {
  std::string text = fs.absolute_root().string();
  if (text.size() > 1 && text.back() == std::filesystem::path::preferred_separator) text.pop_back();
  return text;
}

// How far a run got, for the lines after its message.
struct Progress {
  bool chart_job = false;     // the chart job had begun
  std::string missing_input;  // "personal\NAME" when neither file exists
};

// Printed after the message of a failed run: the folder that is missing,
// where OKAPIX looked for it, and where OKAPIX is started, with the example
// data directory where there is one; or, in a data directory, that neither
// file of the name exists. Refdata\ is looked for only by the chart job.
void print_where_to_start(Console& console, const dosfs::FileSystem& fs, const Progress& progress) {
  if (!fs.is_directory("personal")) {
    console.write_line(std::string(help::kNoPersonalFolder_1) + data_directory(fs) +
                       std::string(help::kNoPersonalFolder_2));
  } else if (progress.chart_job && !fs.is_directory("Refdata")) {
    console.write_line(std::string(help::kNoRefdataFolder_1) + data_directory(fs) +
                       std::string(help::kNoRefdataFolder_2));
  } else {
    if (!progress.missing_input.empty()) {
      console.write_line(std::string(help::kNeitherFile_1) + progress.missing_input + ".per" +
                         std::string(help::kNeitherFile_2) + progress.missing_input + ".cmp" +
                         std::string(help::kNeitherFile_3) + data_directory(fs) +
                         std::string(help::kNeitherFile_4));
    }
    return;
  }
  if (std::optional<std::filesystem::path> examples = dosfs::example_data_directory()) {
    console.write_line(std::string(help::kExampleData) + examples->string());
  }
}

// An input file of the run: its DOS path (for messages), its host path
// (outputs are made beside it) and the open file.
struct Input {
  std::string name;
  std::filesystem::path path;
  dosfs::File file;
};

// Opens dos_path for reading; nullopt when there is no such file. Any other
// failure ends the run.
std::optional<Input> open_input(dosfs::FileSystem& fs, const std::string& dos_path) {
  Input input{dos_path, fs.resolve(dos_path), {}};
  input.file = fs.open_native(input.path, dosfs::OpenMode::kRead);
  if (input.file.is_open()) return input;
  const int error_number = input.file.status().error_number();
  if (is_absent(error_number)) return std::nullopt;
  end_run(io_failure_message(messages::kCannotRead, dos_path, error_number));
}

[[noreturn]] void fail_to_write(std::string_view dos_path, const dosfs::Status& status) {
  end_run(io_failure_message(messages::kCannotWrite, dos_path, status.error_number()));
}

// Creates the output dos_path in the directory of the input; a failure ends
// the run.
void create_output(dosfs::ReplaceFile& output, dosfs::FileSystem& fs, const Input& input,
                   std::string_view dos_path) {
  const dosfs::Status status =
      output.create_at(fs, dosfs::FileSystem::resolve_beside(input.path, dos_path));
  if (!status.ok()) fail_to_write(dos_path, status);
}

// Writes bytes into output and renames it over its target; a failure ends
// the run (and the target stays as it was).
void write_output(dosfs::ReplaceFile& output, std::string_view dos_path, std::string_view bytes) {
  dosfs::Status status = output.file().write(bytes);
  if (status.ok()) status = output.commit();
  if (!status.ok()) fail_to_write(dos_path, status);
}

ScanPlan scan_plan(const RunSettings& settings) {
  if (settings.scan_plan) return *settings.scan_plan;
  const char* threads = std::getenv("OKAPIX_THREADS");
  ScanPlan plan;
  plan.threads =
      scan_threads(threads != nullptr ? std::optional<std::string_view>(threads) : std::nullopt);
  return plan;
}

void index_job(Console& console, dosfs::FileSystem& fs, Input& input, const std::string& name,
               const RunSettings& settings) {
  const std::string index_name = "PERSONAL\\" + name + ".fat";
  console.write_line(messages::kScanningFile);
  auto outcome = index_personal_file(input.file, input.name, scan_plan(settings));
  if (auto* error = std::get_if<ScanError>(&outcome)) end_run(std::move(error->message));
  const formats::IndexFile& index = std::get<formats::IndexFile>(outcome);
  if (!index.sorted) {
    console.write_line(messages::kNotSorted);
    console.write_line(messages::kSortedFaster);
  }
  dosfs::ReplaceFile output;
  create_output(output, fs, input, index_name);
  console.write_line(messages::kCreatingFat);
  const std::string bytes = formats::encode_index_file(index);
  if (dosfs::Status status = output.file().write(bytes); !status.ok()) {
    fail_to_write(index_name, status);
  }
  input.file.close().ignore();  // fully read: a failing close loses nothing
  if (dosfs::Status status = output.commit(); !status.ok()) fail_to_write(index_name, status);
  console.write_line(messages::kScanningFinished);
}

void chart_job(Console& console, dosfs::FileSystem& fs, Input& input,
               const std::string& chart_name) {
  ReferenceTables tables = load_reference_tables(fs);
  FileBytes source_bytes(input.file);
  ChartSource source(source_bytes, input.name);
  test_source_layout(source, console);
  dosfs::ReplaceFile output;
  create_output(output, fs, input, chart_name);
  console.write_line(messages::kCreatingBin);
  const CompiledChart compiled = compile_chart(source, tables, reference_files(fs));
  write_output(output, chart_name, compiled.chart.bytes());
  console.write_line(std::string(messages::kAssignedCount_1) + std::to_string(compiled.assigned));
  console.write_line(messages::kChartFinished);
  input.file.close().ignore();  // fully read: a failing close loses nothing
}

int dispatch(Console& console, dosfs::FileSystem& fs, const std::vector<std::string>& arguments,
             const RunSettings& settings, Progress& progress) {
  // The options of today come before the banner and before any file.
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    console.write(help::kText);
    return kExitOk;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    console.write_line("OKAPIX " + std::string(companions::kVersion));
    return kExitOk;
  }
  console.write_line(messages::kVersion);
  if (arguments.size() != 1) return show_usage(console);
  const std::string& name = arguments[0];
  const std::string base = "personal\\" + name;
  if (name.starts_with('?')) return show_help(console);
  // An empty name would name the file ".per" itself. No personal file's name
  // starts with "--": such an argument is an option this program lacks.
  if (name.empty() || base.find('.') != std::string::npos) return show_usage(console);
  if (name.starts_with("--")) {
    console.write_line(std::string(help::kUnknownOption) + name);
    return show_usage(console);
  }

  if (std::optional<Input> personal = open_input(fs, base + ".per")) {
    index_job(console, fs, *personal, name, settings);
    return kExitOk;
  }
  std::optional<Input> source = open_input(fs, base + ".cmp");
  if (!source) {
    progress.missing_input = base;
    end_run(base + ".cmp" + std::string(messages::kDoesNotExist));
  }
  progress.chart_job = true;
  chart_job(console, fs, *source, base + ".bin");
  return kExitOk;
}

}  // namespace

int run(const std::vector<std::string>& arguments, Console& console, dosfs::FileSystem& fs,
        const RunSettings& settings) {
  Progress progress;
  try {
    return dispatch(console, fs, arguments, settings, progress);
  } catch (const companions::RunEnd& end) {
    console.write_line(end.message);
    if (end.status == kExitFatal) print_where_to_start(console, fs, progress);
    return end.status;
  }
}

}  // namespace okapix
