// The entry point of OKAPIX: the command line, the file names, and which job
// the run does. The jobs (index/, chart/) take their input as a source that
// the reading layer reads (read/), and give what goes into the output; the
// files are opened, created and committed here.
#include "okapix/okapix.h"

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <variant>

#include "common/run_end.h"
#include "common/shown_text.h"
#include "common/version.h"
#include "dosfs/processors.h"
#include "dosfs/program_files.h"
#include "dosfs/replace_file.h"
#include "dosfs/stop_signals.h"
#include "okapix/chart/compile_chart.h"
#include "okapix/help.h"
#include "okapix/index/personal_scanner.h"
#include "okapix/read/file_source.h"
#include "okapix/read/read_plan.h"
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
  return companions::shown_text(text);
}

// How far a run got, for the lines after its message.
struct Progress {
  bool chart_job = false;             // the chart job had begun
  std::string missing_input;          // "personal\NAME" when neither file exists, as shown
  std::string output;                 // the output file as messages show it, once known
  std::filesystem::path output_path;  // and where it is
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

// A file of the run by its DOS path, and the same path as messages show it.
struct Named {
  std::string path;
  std::string shown;
};

// "personal\\" + name + extension, and as messages show it.
Named named(std::string_view directory, const std::string& name, std::string_view extension) {
  return {std::string(directory) + name + std::string(extension),
          std::string(directory) + companions::shown_text(name) + std::string(extension)};
}

// An input file of the run: its DOS path as messages show it, its host path
// (outputs are made beside it) and the open file.
struct Input {
  std::string name;
  std::filesystem::path path;
  dosfs::File file;
};

// Opens the input for reading; nullopt when there is no such file. Any other
// failure ends the run.
std::optional<Input> open_input(dosfs::FileSystem& fs, const Named& input_name) {
  Input input{input_name.shown, fs.resolve(input_name.path), {}};
  input.file = fs.open_native(input.path, dosfs::OpenMode::kRead);
  if (input.file.is_open()) return input;
  const int error_number = input.file.status().error_number();
  if (is_absent(error_number)) return std::nullopt;
  end_run(io_failure_message(messages::kCannotRead, input.name, error_number));
}

[[noreturn]] void fail_to_write(std::string_view dos_path, const dosfs::Status& status) {
  end_run(io_failure_message(messages::kCannotWrite, dos_path, status.error_number()));
}

// Ends the run when the output is the file of one of the inputs (DOS paths
// of fs), through a link: it would be written over.
void refuse_writing_over(dosfs::FileSystem& fs, const Progress& progress,
                         std::initializer_list<std::string_view> inputs) {
  for (std::string_view input : inputs) {
    if (dosfs::FileSystem::same_file(progress.output_path, fs.resolve(input))) {
      end_run(std::string(messages::kSameFile_1) + progress.output +
              std::string(messages::kSameFile_2) + companions::shown_text(input) +
              std::string(messages::kSameFile_3));
    }
  }
}

// Creates the output in the directory of the input; a failure ends the run.
void create_output(dosfs::ReplaceFile& output, dosfs::FileSystem& fs, const Input& input,
                   const Named& output_name) {
  const dosfs::Status status =
      output.create_at(fs, dosfs::FileSystem::resolve_beside(input.path, output_name.path));
  if (!status.ok()) fail_to_write(output_name.shown, status);
}

// Writes bytes into output and renames it over its target; a failure ends
// the run (and the target stays as it was).
void write_output(dosfs::ReplaceFile& output, std::string_view dos_path, std::string_view bytes) {
  dosfs::Status status = output.file().write(bytes);
  if (status.ok()) status = output.commit();
  if (!status.ok()) fail_to_write(dos_path, status);
}

// The value as the warning shows it: printable ASCII as it is, any other byte
// as \xNN, so that no terminal escape passes.
std::string shown(std::string_view value) {
  std::string text;
  for (char c : value) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\' && c != '"') {
      text.push_back(c);
    } else {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      text += "\\x";
      text.push_back(kDigits[byte >> 4]);
      text.push_back(kDigits[byte & 15]);
    }
  }
  return text;
}

// How a job's input is read: one thread a processor that the run may use,
// or as many as OKAPIX_THREADS asks for; a value that asks for no number of
// them is said and left aside.
ReadPlan read_plan(const RunSettings& settings) {
  ReadPlan plan;
  plan.threads = 0;  // one a processor
  // An empty value counts as none, as for most settings of the environment.
  if (!settings.threads || settings.threads->empty()) return plan;
  if (std::optional<unsigned> asked = threads_asked(*settings.threads)) {
    plan.threads = *asked;
  } else if (settings.warnings != nullptr) {
    settings.warnings->write_line(std::string(help::kBadThreads_1) + shown(*settings.threads) +
                                  std::string(help::kBadThreads_2) + std::to_string(kMostThreads) +
                                  std::string(help::kBadThreads_3) +
                                  std::to_string(dosfs::usable_processors()) +
                                  std::string(help::kBadThreads_4));
  }
  return plan;
}

// Notes the output, for the line of a run that a signal stops.
void note_output(Progress& progress, const Input& input, const Named& output) {
  progress.output = output.shown;
  progress.output_path = dosfs::FileSystem::resolve_beside(input.path, output.path);
}

void index_job(Console& console, dosfs::FileSystem& fs, Input& input, const std::string& name,
               const RunSettings& settings, Progress& progress) {
  const Named index_name = named("PERSONAL\\", name, ".fat");
  note_output(progress, input, index_name);
  ScanPlan plan;
  if (settings.scan_plan) {
    plan = *settings.scan_plan;
  } else {
    plan.reading = read_plan(settings);
  }
  console.write_line(messages::kScanningFile);
  FileSource source(input.file);
  auto outcome = index_personal_file(source, input.name, plan);
  if (auto* error = std::get_if<ScanError>(&outcome)) end_run(std::move(error->message));
  const formats::IndexFile& index = std::get<formats::IndexFile>(outcome);
  if (!index.sorted) {
    console.write_line(messages::kNotSorted);
    console.write_line(messages::kSortedFaster);
  }
  refuse_writing_over(fs, progress, {named("personal\\", name, ".per").path});
  dosfs::ReplaceFile output;
  create_output(output, fs, input, index_name);
  console.write_line(messages::kCreatingFat);
  const std::string bytes = formats::encode_index_file(index);
  if (dosfs::Status status = output.file().write(bytes); !status.ok()) {
    fail_to_write(index_name.shown, status);
  }
  input.file.close().ignore();  // fully read: a failing close loses nothing
  if (dosfs::Status status = output.commit(); !status.ok()) {
    fail_to_write(index_name.shown, status);
  }
  console.write_line(messages::kScanningFinished);
}

void chart_job(Console& console, dosfs::FileSystem& fs, Input& input, const Named& chart_name,
               std::string_view source_path, const RunSettings& settings, Progress& progress) {
  note_output(progress, input, chart_name);
  const ReadPlan plan = settings.assign_plan ? *settings.assign_plan : read_plan(settings);
  ReferenceTables tables = load_reference_tables(fs);
  // The source is read twice from its start (the format test, then the
  // passes that make the chart): the chart is of the one state that both
  // read, or of none (ChartSource::finish).
  FileSource file_source(input.file);
  ChartSource source(file_source, input.name);
  test_source_layout(source, console);
  refuse_writing_over(fs, progress, {source_path, kCol2Path, kFatPath, kCheckPath});
  dosfs::ReplaceFile output;
  create_output(output, fs, input, chart_name);
  console.write_line(messages::kCreatingBin);
  const CompiledChart compiled = compile_chart(source, tables, reference_files(fs), plan);
  write_output(output, chart_name.shown, compiled.chart.bytes());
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
  if (name.starts_with('?')) return show_help(console);
  // An empty name, or one that ends in a separator (nothing but separators
  // among them), would name the file ".per" itself. No personal file's name
  // starts with "--": such an argument is an option this program lacks.
  if (name.empty() || name.ends_with('\\') || name.ends_with('/') ||
      name.find('.') != std::string::npos) {
    return show_usage(console);
  }
  if (name.starts_with("--")) {
    console.write_line(std::string(help::kUnknownOption) + companions::shown_text(name));
    return show_usage(console);
  }

  if (std::optional<Input> personal = open_input(fs, named("personal\\", name, ".per"))) {
    index_job(console, fs, *personal, name, settings, progress);
    return kExitOk;
  }
  const Named source_name = named("personal\\", name, ".cmp");
  std::optional<Input> source = open_input(fs, source_name);
  if (!source) {
    progress.missing_input = named("personal\\", name, "").shown;
    end_run(source_name.shown + std::string(messages::kDoesNotExist));
  }
  progress.chart_job = true;
  chart_job(console, fs, *source, named("personal\\", name, ".bin"), source_name.path, settings,
            progress);
  return kExitOk;
}

// What a run stopped by a signal says in place of the failure that the stop
// made of its next file operation.
std::string stopped_message(int signal_number, const Progress& progress) {
  std::string message = std::string(messages::kStopped_1) + dosfs::stop_signal_name(signal_number);
  if (!progress.output.empty() && dosfs::FileSystem::has_entry(progress.output_path)) {
    return message + ": " + progress.output + std::string(messages::kStoppedKept_3);
  }
  return message + std::string(messages::kStoppedNothing_2);
}

}  // namespace

int run(const std::vector<std::string>& arguments, Console& console, dosfs::FileSystem& fs,
        const RunSettings& settings) {
  Progress progress;
  try {
    return dispatch(console, fs, arguments, settings, progress);
  } catch (const companions::RunEnd& end) {
    if (end.status == kExitFatal && dosfs::stop_signal() != 0) {
      console.write_line(stopped_message(dosfs::stop_signal(), progress));
      return end.status;
    }
    console.write_line(end.message);
    if (end.status == kExitFatal) print_where_to_start(console, fs, progress);
    return end.status;
  }
}

}  // namespace okapix
