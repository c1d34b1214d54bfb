// The command line of chartview; see chartview.h.
#include "chartview/chartview.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <new>
#include <optional>
#include <span>
#include <string_view>

#include "chartview/chart_file.h"
#include "chartview/chart_page.h"
#include "chartview/chart_picture.h"
#include "chartview/chart_svg.h"
#include "chartview/cursor_file.h"
#include "chartview/cursor_sheet.h"
#include "chartview/messages.h"
#include "chartview/notes.h"
#include "chartview/options.h"
#include "chartview/png_file.h"
#include "chartview/png_stream.h"
#include "common/run_end.h"
#include "common/shown_text.h"
#include "common/version.h"
#include "dosfs/program_files.h"
#include "dosfs/replace_file.h"
#include "dosfs/stop_signals.h"
#include "nuclides/nuclide_table.h"

namespace viewer {
namespace {

// A file of the run by its path, and the same path as messages show it.
struct Named {
  std::string path;
  std::string shown;
};

Named named(std::string path) {
  std::string shown = companions::shown_text(path);
  return {std::move(path), std::move(shown)};
}

// The output of the run, once known: its name as messages show it, and
// where it is.
struct Progress {
  std::string output;
  std::filesystem::path output_path;
};

// The output named by -o (a host path), else the file dos_path.
Named output_name(const std::optional<std::string>& native_path, const std::string& dos_path) {
  return native_path ? named(*native_path) : named(dos_path);
}

void note_output(Progress& progress, dosfs::FileSystem& fs, const Named& output, bool native) {
  progress.output = output.shown;
  progress.output_path = native ? fs.root() / output.path : fs.resolve(output.path);
}

std::string error_line(std::string_view dos_path, std::string_view reason) {
  return std::string(messages::kError) + std::string(dos_path) + ": " + std::string(reason);
}

// A refusal of the file dos_path ends the run with a line naming the file.
void accept(std::string_view dos_path, Check check) {
  if (check) companions::end_run(error_line(dos_path, check->reason));
}
template <typename T>
T accept(std::string_view dos_path, Checked<T> checked) {
  if (!checked.ok()) companions::end_run(error_line(dos_path, checked.refusal().reason));
  return std::move(checked).value();
}

std::string system_error(std::string_view what, int error_number) {
  return std::string(what) + " (" + dosfs::error_text(error_number) + ")";
}
std::string system_error(std::string_view what, const dosfs::Status& status) {
  return std::string(what) + " (" + status.text() + ")";
}

// The errno of the file's last failure; EIO for a read that came short of
// what the file's size promised without one.
int read_error(const dosfs::File& file) {
  return !file.status().ok() ? file.status().error_number() : EIO;
}

// The lines that follow "file not found" for dos_path: where the data
// directory has no folder of that name, that it has none and where chartview
// is started, and the example data directory where there is one; else none.
std::string where_to_start(const dosfs::FileSystem& fs, std::string_view dos_path) {
  std::string_view folder = dos_path.substr(0, dos_path.find('\\'));
  if (fs.is_directory(folder)) return {};
  std::string lines = "\n" + std::string(messages::kNoFolder_1) + std::string(folder) +
                      std::string(messages::kNoFolder_2);
  if (std::optional<std::filesystem::path> examples = dosfs::example_data_directory()) {
    lines += "\n" + std::string(messages::kExampleData) + examples->string();
  }
  return lines;
}

dosfs::File open_input(dosfs::FileSystem& fs, const Named& input) {
  dosfs::File file = fs.open(input.path, dosfs::OpenMode::kRead);
  if (file.is_open()) return file;
  const int error_number = file.status().error_number();
  if (dosfs::names_no_file(error_number)) {
    companions::end_run(error_line(input.shown, messages::kFileNotFound) +
                        where_to_start(fs, input.path));
  }
  companions::end_run(
      error_line(input.shown, system_error(messages::kCannotBeOpened, file.status())));
}

std::uint64_t input_size(dosfs::File& file, std::string_view dos_path) {
  std::int64_t size = file.size();
  if (size < 0)
    companions::end_run(error_line(dos_path, system_error(messages::kCannotBeRead, file.status())));
  return static_cast<std::uint64_t>(size);
}

// All size bytes of file, which check_*_size has let through.
std::string read_input(dosfs::File& file, std::uint64_t size, std::string_view dos_path) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (file.read(bytes.data(), bytes.size()) != bytes.size()) {
    companions::end_run(
        error_line(dos_path, system_error(messages::kCannotBeRead, read_error(file))));
  }
  return bytes;
}

// Ends the run with the usage's status when the output (see note_output)
// is the file of one of the inputs, DOS paths of fs, through links or in
// other letters: it would be written over.
void refuse_writing_over(const Progress& progress, dosfs::FileSystem& fs,
                         std::initializer_list<Named> inputs) {
  if (progress.output.empty()) return;  // the standard output
  for (const Named& input : inputs) {
    if (dosfs::FileSystem::same_file(progress.output_path, fs.resolve(input.path))) {
      companions::end_run(std::string(messages::kSameFile_1) + progress.output +
                              std::string(messages::kSameFile_2) + input.shown +
                              std::string(messages::kSameFile_3),
                          companions::kExitUsage);
    }
  }
}

// Creates the output: the host path output.path when native (-o), else the
// DOS path output.path; a failure ends the run.
void create_output(dosfs::ReplaceFile& replace, dosfs::FileSystem& fs, const Named& output,
                   bool native) {
  const dosfs::Status status =
      native ? replace.create_native(fs, output.path) : replace.create(fs, output.path);
  if (!status.ok()) {
    companions::end_run(error_line(output.shown, system_error(messages::kCannotBeWritten, status)));
  }
}

// Writes bytes to the output (see create_output) and commits it.
void write_output(dosfs::FileSystem& fs, const Named& output, bool native, std::string_view bytes) {
  dosfs::ReplaceFile replace;
  create_output(replace, fs, output, native);
  dosfs::Status status = replace.file().write(bytes);
  if (status.ok()) status = replace.commit();
  if (!status.ok()) {
    replace.discard();
    companions::end_run(error_line(output.shown, system_error(messages::kCannotBeWritten, status)));
  }
}

// -o -: the picture goes to out, the standard output, and no line reports
// it. A write that fails there ends the run without a message of its own:
// the caller, who owns the stream, says why (main: the system's reason).
bool to_standard_output(const Options& options) { return options.file && *options.file == "-"; }

void write_to(std::ostream& out, std::string_view bytes) {
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) companions::end_run("");
}

std::string png_bytes(const Image& image, const std::string& shown_path) {
  std::string png;
  std::string reason;
  if (!encode_png(image, png, reason)) {
    companions::end_run(
        error_line(shown_path, std::string(messages::kCannotBeMade) + " (" + reason + ")"));
  }
  return png;
}

std::string size_text(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

const char* extension(Output output) {
  switch (output) {
    case Output::kHtml:
      return ".html";
    case Output::kSvg:
      return ".svg";
    case Output::kPng:
      break;
  }
  return ".png";
}

// The notes of personal\NAME.per for the page, through its index file,
// which must be OKAPIX's index of the file as it is now.
Notes load_notes(dosfs::FileSystem& fs, const std::string& name) {
  const Named per = named("personal\\" + name + ".per");
  const Named fat_name = named("personal\\" + name + ".fat");
  const std::string& per_path = per.shown;
  const std::string& fat_path = fat_name.shown;
  const std::string run_okapix = std::string(messages::kRunOkapix_1) +
                                 companions::shown_text(name) + std::string(messages::kRunOkapix_2);
  dosfs::File per_file = open_input(fs, per);
  dosfs::File fat_file = fs.open(fat_name.path, dosfs::OpenMode::kRead);
  if (!fat_file.is_open()) {
    const int error_number = fat_file.status().error_number();
    if (dosfs::names_no_file(error_number)) {
      companions::end_run(error_line(fat_path, std::string(messages::kFileNotFound) + run_okapix));
    }
    companions::end_run(
        error_line(fat_path, system_error(messages::kCannotBeOpened, fat_file.status())));
  }
  // Times that cannot be read are no reason to refuse: the index is held to
  // the file's bytes below all the same.
  const std::optional<dosfs::FileIdentity> per_identity = per_file.identity();
  const std::optional<dosfs::FileIdentity> fat_identity = fat_file.identity();
  if (per_identity && fat_identity && fat_identity->modified < per_identity->modified) {
    companions::end_run(
        error_line(fat_path, std::string(messages::kOlderThan) + per_path + run_okapix));
  }
  const std::uint64_t per_size = input_size(per_file, per_path);
  accept(per_path, check_notes_size(per_size));
  const std::uint64_t fat_size = input_size(fat_file, fat_path);
  if (Check wrong = check_index_size(fat_size)) {
    companions::end_run(error_line(fat_path, wrong->reason + run_okapix));
  }
  const std::string per_bytes = read_input(per_file, per_size, per_path);
  const std::string fat = read_input(fat_file, fat_size, fat_path);
  Checked<Notes> notes = read_notes(per_bytes, fat, per_path);
  if (!notes.ok()) companions::end_run(error_line(fat_path, notes.refusal().reason + run_okapix));
  return std::move(notes).value();
}

void draw_chart_file(const Options& options, std::ostream& out, dosfs::FileSystem& fs,
                     Progress& progress) {
  const std::string& name = options.name;
  const Named chart = named("personal\\" + name + ".bin");
  const std::string& chart_path = chart.shown;
  const Named output = output_name(options.file, "personal\\" + name + extension(options.output));
  const bool standard_output = to_standard_output(options);
  const std::string shown = standard_output ? std::string(messages::kStandardOutput) : output.shown;
  if (!standard_output) note_output(progress, fs, output, options.file.has_value());
  dosfs::File chart_file = open_input(fs, chart);
  dosfs::File col2_file = open_input(fs, named(kCol2Path));
  refuse_writing_over(progress, fs, {chart, named(kCol2Path)});

  std::uint64_t col2_size = input_size(col2_file, kCol2Path);
  accept(kCol2Path, check_nuclide_table_size(col2_size));
  std::string col2 = read_input(col2_file, col2_size, kCol2Path);
  std::vector<NuclideState> states = accept(kCol2Path, parse_nuclide_states(col2));

  std::uint64_t chart_size = input_size(chart_file, chart_path);
  accept(chart_path, check_chart_size(chart_size, states.size()));
  std::string bytes = read_input(chart_file, chart_size, chart_path);
  Chart parsed = accept(chart_path, parse_chart(bytes, states));

  ChartLayout layout = accept(shown, layout_chart(states, parsed, options.view));
  std::string document;
  switch (options.output) {
    case Output::kPng:
      document = png_bytes(draw_chart(states, parsed, layout), shown);
      break;
    case Output::kHtml: {
      PageExtras extras;
      nuclides::LoadedTable table;
      if (!options.no_data) {
        std::optional<std::filesystem::path> given;
        if (options.data) given = *options.data;
        table = nuclides::load_table(fs, given);
        if (!table.error.empty()) {
          companions::end_run(std::string(messages::kError) + table.error +
                              std::string(given ? "" : messages::kOrNoData));
        }
        extras.table = &table.table;
        extras.table_source = options.data ? *options.data : std::string(messages::kBundledTable);
      }
      Notes notes;
      if (options.notes) {
        refuse_writing_over(progress, fs,
                            {named("personal\\" + *options.notes + ".per"),
                             named("personal\\" + *options.notes + ".fat")});
        notes = load_notes(fs, *options.notes);
        extras.notes = &notes;
        extras.notes_file = "personal\\" + *options.notes + ".per";
      }
      document = chart_page(states, parsed, layout, name, extras);
      break;
    }
    case Output::kSvg:
      document = chart_svg(states, parsed, layout);
      break;
  }
  if (standard_output) {
    write_to(out, document);
    return;
  }
  write_output(fs, output, options.file.has_value(), document);
  out << shown << messages::kWritten << size_text(layout.width, layout.height) << ", "
      << states.size() << " nuclide states, " << parsed.assigned_count << " of them assigned\n";
}

// Reads the records of a band of the sheet into records and parses them;
// a read error or a refused record ends the run.
void read_band(dosfs::File& file, const CursorSheetLayout& layout, int b, std::string& records,
               std::vector<Cursor>& cursors) {
  records.resize(static_cast<std::size_t>(layout.count_in_band(b)) * kCursorRecordSize);
  if (file.read(records.data(), records.size()) != records.size()) {
    companions::end_run(
        error_line(kCursorPath, system_error(messages::kCannotBeRead, read_error(file))));
  }
  accept(kCursorPath, parse_cursor_records(
                          records, static_cast<std::uint64_t>(layout.first_in_band(b)), cursors));
}

// Every record of the file, band by band, then back to its start.
void check_cursor_records(dosfs::File& file, const CursorSheetLayout& layout) {
  std::string records;
  std::vector<Cursor> cursors;
  for (int b = 0; b < layout.band_count(); ++b) read_band(file, layout, b, records, cursors);
  if (dosfs::Status status = file.rewind(); !status.ok()) {
    companions::end_run(error_line(kCursorPath, system_error(messages::kCannotBeRead, status)));
  }
}

// The sheet is read, drawn and written one band (a row of cursors) at a
// time, straight into the picture's temporary file: memory stays that of one
// band however many cursors the file holds.
void draw_cursor_file(const Options& options, std::ostream& out, std::ostream& err,
                      dosfs::FileSystem& fs, Progress& progress) {
  const Named output = output_name(options.file, kCursorPicturePath);
  const bool standard_output = to_standard_output(options);
  if (!standard_output) note_output(progress, fs, output, options.file.has_value());
  dosfs::File file = open_input(fs, named(kCursorPath));
  refuse_writing_over(progress, fs, {named(kCursorPath)});
  std::uint64_t size = input_size(file, kCursorPath);
  accept(kCursorPath, check_cursor_file_size(size));
  std::uint64_t total = size / kCursorRecordSize;
  if (total > max_sheet_cursors()) {
    companions::end_run(error_line(
        kCursorPath, std::to_string(total) + " cursors are more than one picture holds (" +
                         std::to_string(max_sheet_cursors()) + " at most)"));
  }

  std::string count = std::to_string(total) + (total == 1 ? " cursor" : " cursors");
  std::string caption = std::string(kCursorPath) + ": " + count;
  CursorSheetLayout layout = layout_cursor_sheet(total);
  Image band = make_band_image(layout);

  const std::string shown = standard_output ? std::string(messages::kStandardOutput) : output.shown;
  // A large sheet is checked whole first, so that it is refused before the
  // line that says it takes a while.
  if (total > messages::kLargeSheet) check_cursor_records(file, layout);
  dosfs::ReplaceFile picture;
  if (!standard_output) create_output(picture, fs, output, options.file.has_value());
  if (total > messages::kLargeSheet) {
    const auto pixels =
        static_cast<std::uint64_t>(layout.width) * static_cast<std::uint64_t>(layout.height);
    // Said where the picture does not go.
    (standard_output ? err : out) << shown << messages::kDrawing_2 << count << messages::kDrawing_3
                                  << size_text(layout.width, layout.height) << messages::kDrawing_4
                                  << (pixels + 500000) / 1000000 << messages::kDrawing_5
                                  << std::endl;
  }
  dosfs::Status status;
  PngStream png([&](const std::uint8_t* data, std::size_t length) {
    if (standard_output) {
      out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
      return static_cast<bool>(out);
    }
    status = picture.file().write(data, length);
    return status.ok();
  });
  // The stream failed: its write to the file or to standard output, or the
  // encoder.
  auto picture_failed = [&]() {
    if (standard_output && !out) companions::end_run("");
    if (!status.ok()) {
      companions::end_run(error_line(shown, system_error(messages::kCannotBeWritten, status)));
    }
    companions::end_run(
        error_line(shown, std::string(messages::kCannotBeMade) + " (" + png.error() + ")"));
  };
  if (!png.begin(layout.width, layout.height, band.palette())) picture_failed();

  std::string records;
  std::vector<Cursor> cursors;
  for (int b = 0; b < layout.band_count(); ++b) {
    read_band(file, layout, b, records, cursors);
    draw_cursor_band(band, layout, b, cursors, caption);
    for (int y = 0; y < layout.band_height(b); ++y) {
      if (!png.write_row(band.row(y))) picture_failed();
    }
  }
  if (!png.finish()) picture_failed();
  if (standard_output) {
    write_to(out, "");
    return;
  }
  status = picture.commit();
  if (!status.ok()) {
    companions::end_run(error_line(shown, system_error(messages::kCannotBeWritten, status)));
  }
  out << shown << messages::kWritten << size_text(layout.width, layout.height) << ", " << count
      << "\n";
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

int show(std::ostream& out, std::span<const std::string_view> lines, int status) {
  for (std::string_view line : lines) out << line << "\n";
  return status;
}

}  // namespace

int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
        dosfs::FileSystem& fs) {
  ParsedOptions parsed = parse_options(arguments);
  if (!parsed.options) {
    if (!parsed.problem.empty()) err << parsed.problem << "\n";
    return show(err, messages::kUsage, companions::kExitUsage);
  }
  const Options& options = *parsed.options;
  Progress progress;
  try {
    switch (options.job) {
      case Job::kHelp:
        return show(out, messages::kHelp, companions::kExitOk);
      case Job::kVersion:
        out << "chartview " << companions::kVersion << "\n";
        return companions::kExitOk;
      case Job::kCursors:
        draw_cursor_file(options, out, err, fs, progress);
        return companions::kExitOk;
      case Job::kChart:
        draw_chart_file(options, out, fs, progress);
        return companions::kExitOk;
    }
  } catch (const companions::RunEnd& end) {
    if (end.status == companions::kExitFatal && dosfs::stop_signal() != 0) {
      err << stopped_message(dosfs::stop_signal(), progress) << "\n";
    } else if (!end.message.empty()) {
      err << end.message << "\n";
    }
    if (end.status == companions::kExitUsage) show(err, messages::kUsage, end.status);
    return end.status;
  } catch (const std::bad_alloc&) {
    err << messages::kTooLittleMemory << "\n";
  } catch (const std::exception& error) {
    err << messages::kError << error.what() << "\n";
  }
  return companions::kExitFatal;
}

}  // namespace viewer
