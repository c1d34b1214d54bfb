// The entry point of OKAPIX: the command line, the file names, and which job
// the run does. The jobs (index/, chart/) take their input as a source that
// the reading layer reads (read/), and give what goes into the output; the
// files are opened, created and committed here.
#include "okapix/okapix.h"

#include <filesystem>
#include <optional>
#include <variant>

#include "common/fill.h"
#include "common/run_end.h"
#include "common/shown_text.h"
#include "common/version.h"
#include "dosfs/host_text.h"
#include "dosfs/processors.h"
#include "dosfs/replace_file.h"
#include "frame/example_data.h"
#include "frame/run_output.h"
#include "okapix/chart/compile_chart.h"
#include "okapix/help.h"
#include "okapix/index/personal_scanner.h"
#include "okapix/messages/messages.h"
#include "okapix/read/file_source.h"
#include "okapix/read/read_plan.h"
#include "okapix/reference_files.h"
#include "okapix/text/failure.h"

namespace okapix {
namespace {

using companions::Console;
using companions::end_run;
using companions::fill;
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
  std::string text = dosfs::path_text(fs.absolute_root());
  if (text.size() > 1 && text.back() == std::filesystem::path::preferred_separator) text.pop_back();
  return companions::shown_text(text);
}

constexpr frame::OutputTexts kOutputTexts = {messages::kSameFile, kExitFatal,
                                             messages::kCannotWrite, messages::kStoppedKept,
                                             messages::kStoppedNothing};

// How far a run got, for the lines after its message.
struct Progress {
  bool chart_job = false;                 // the chart job had begun
  std::string missing_input;              // "personal\NAME" when neither file exists, as shown
  frame::RunOutput output{kOutputTexts};  // named once known
};

// Printed after the message of a failed run: the folder that is missing,
// where OKAPIX looked for it, and where OKAPIX is started, with the example
// data directory where there is one; or, in a data directory, that neither
// file of the name exists. Refdata\ is looked for only by the chart job.
void print_where_to_start(Console& console, const dosfs::FileSystem& fs, const Progress& progress) {
  if (!fs.is_directory("personal")) {
    console.write_line(fill(help::kNoPersonalFolder, {{"directory", data_directory(fs)}}));
  } else if (progress.chart_job && !fs.is_directory("Refdata")) {
    console.write_line(fill(help::kNoRefdataFolder, {{"directory", data_directory(fs)}}));
  } else {
    if (!progress.missing_input.empty()) {
      console.write_line(fill(help::kNeitherFile, {{"per", progress.missing_input + ".per"},
                                                   {"cmp", progress.missing_input + ".cmp"},
                                                   {"directory", data_directory(fs)}}));
    }
    return;
  }
  if (std::optional<std::string> examples = frame::example_data_line()) {
    console.write_line(*examples);
  }
}

// "personal\\" + name + extension, and as messages show it.
frame::Named named(std::string_view directory, const std::string& name,
                   std::string_view extension) {
  return frame::named(std::string(directory) + name + std::string(extension));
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
std::optional<Input> open_input(dosfs::FileSystem& fs, const frame::Named& input_name) {
  Input input{input_name.shown, fs.resolve(input_name.path), {}};
  input.file = fs.open_native(input.path, dosfs::OpenMode::kRead);
  if (input.file.is_open()) return input;
  const int error_number = input.file.status().error_number();
  if (is_absent(error_number)) return std::nullopt;
  end_run(io_failure_message(messages::kCannotRead, input.name, error_number));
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
    settings.warnings->write_line(
        fill(help::kBadThreads, {{"value", shown(*settings.threads)},
                                 {"most", kMostThreads},
                                 {"threads", dosfs::usable_processors()}}));
  }
  return plan;
}

// Names the output, which goes beside the input in whatever letter case
// the input's directory is spelled.
void name_output(Progress& progress, const Input& input, const frame::Named& output) {
  progress.output.name(output.shown, dosfs::FileSystem::resolve_beside(input.path, output.path));
}

void index_job(Console& console, dosfs::FileSystem& fs, Input& input, const std::string& name,
               const RunSettings& settings, Progress& progress) {
  name_output(progress, input, named("PERSONAL\\", name, ".fat"));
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
  progress.output.refuse_writing_over(fs, {named("personal\\", name, ".per")});
  dosfs::ReplaceFile output;
  progress.output.create(output, fs);
  console.write_line(messages::kCreatingFat);
  progress.output.write(output, formats::encode_index_file(index));
  input.file.close().ignore();  // fully read: a failing close loses nothing
  progress.output.commit(output);
  console.write_line(messages::kScanningFinished);
}

void chart_job(Console& console, dosfs::FileSystem& fs, Input& input,
               const frame::Named& chart_name, const frame::Named& source_name,
               const RunSettings& settings, Progress& progress) {
  name_output(progress, input, chart_name);
  const ReadPlan plan = settings.assign_plan ? *settings.assign_plan : read_plan(settings);
  ReferenceTables tables = load_reference_tables(fs);
  // The source is read twice from its start (the format test, then the
  // passes that make the chart): the chart is of the one state that both
  // read, or of none (ChartSource::finish).
  FileSource file_source(input.file);
  ChartSource source(file_source, input.name);
  test_source_layout(source, console);
  progress.output.refuse_writing_over(
      fs, {source_name, frame::named(kCol2Path), frame::named(kFatPath), frame::named(kCheckPath)});
  dosfs::ReplaceFile output;
  progress.output.create(output, fs);
  console.write_line(messages::kCreatingBin);
  const CompiledChart compiled = compile_chart(source, tables, reference_files(fs), plan);
  progress.output.write(output, compiled.chart.bytes());
  progress.output.commit(output);
  console.write_line(fill(messages::kAssignedCount, {{"count", compiled.assigned}}));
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
    console.write_line(fill(help::kVersionLine, {{"version", companions::kVersion}}));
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
    console.write_line(fill(help::kUnknownOption, {{"option", companions::shown_text(name)}}));
    return show_usage(console);
  }

  if (std::optional<Input> personal = open_input(fs, named("personal\\", name, ".per"))) {
    index_job(console, fs, *personal, name, settings, progress);
    return kExitOk;
  }
  const frame::Named source_name = named("personal\\", name, ".cmp");
  std::optional<Input> source = open_input(fs, source_name);
  if (!source) {
    progress.missing_input = named("personal\\", name, "").shown;
    end_run(fill(messages::kDoesNotExist, {{"file", source_name.shown}}));
  }
  progress.chart_job = true;
  chart_job(console, fs, *source, named("personal\\", name, ".bin"), source_name, settings,
            progress);
  return kExitOk;
}

}  // namespace

int run(const std::vector<std::string>& arguments, Console& console, dosfs::FileSystem& fs,
        const RunSettings& settings) {
  Progress progress;
  try {
    return dispatch(console, fs, arguments, settings, progress);
  } catch (const companions::RunEnd& end) {
    if (frame::stopped(end)) {
      console.write_line(progress.output.stopped_message());
      return end.status;
    }
    console.write_line(end.message);
    if (end.status == kExitFatal) print_where_to_start(console, fs, progress);
    return end.status;
  }
}

}  // namespace okapix
