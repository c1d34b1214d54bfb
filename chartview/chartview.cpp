// The command line of chartview; see chartview.h. A chart is drawn in three
// steps that do not interleave: its inputs read and checked (inputs.h), its
// picture, drawing or page made of them (chart_document.h), and the output
// written whole (frame/run_output.h). The cursor sheet alone is read, drawn
// and written a band at a time, so that its memory stays that of one band.
#include "chartview/chartview.h"

#include <cerrno>
#include <exception>
#include <new>
#include <span>
#include <string_view>

#include "chartview/chart_document.h"
#include "chartview/cursor_file.h"
#include "chartview/cursor_sheet.h"
#include "chartview/inputs.h"
#include "chartview/messages.h"
#include "chartview/options.h"
#include "chartview/png_stream.h"
#include "common/fill.h"
#include "common/run_end.h"
#include "common/version.h"
#include "dosfs/host_text.h"
#include "dosfs/replace_file.h"
#include "frame/run_output.h"

namespace viewer {
namespace {

using companions::end_run;
using companions::fill;

constexpr frame::OutputTexts kOutputTexts = {messages::kSameFile, companions::kExitUsage,
                                             messages::kCannotBeWritten, messages::kStoppedKept,
                                             messages::kStoppedNothing};

// -o -: the picture goes to out, the standard output, and no line reports
// it. A write that fails there ends the run without a message of its own:
// the caller, who owns the stream, says why (main: the system's reason).
bool to_standard_output(const Options& options) { return options.file && *options.file == "-"; }

// Names the run's output: the host path of -o, else the file dos_path; none
// for -o -, the standard output. Gives the output as messages show it.
std::string name_output(frame::RunOutput& output, dosfs::FileSystem& fs, const Options& options,
                        const std::string& dos_path) {
  if (to_standard_output(options)) return std::string(messages::kStandardOutput);
  const frame::Named named = frame::named(options.file ? *options.file : dos_path);
  output.name(named.shown,
              options.file ? fs.root() / dosfs::host_path(named.path) : fs.resolve(named.path));
  return named.shown;
}

void write_to(std::ostream& out, std::string_view bytes) {
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) end_run("");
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

void draw_chart_file(const Options& options, std::ostream& out, dosfs::FileSystem& fs,
                     frame::RunOutput& output) {
  const std::string shown =
      name_output(output, fs, options, "personal\\" + options.name + extension(options.output));
  const ChartInputs inputs = read_chart_inputs(fs, options, output);
  const ChartDocument document = make_chart_document(inputs, options, shown);
  if (to_standard_output(options)) {
    write_to(out, document.bytes);
    return;
  }
  output.write_whole(fs, document.bytes);
  out << fill(messages::kChartWritten, {{"file", shown},
                                        {"width", document.width},
                                        {"height", document.height},
                                        {"states", inputs.states.size()},
                                        {"assigned", inputs.chart.assigned_count}})
      << "\n";
}

// Reads the records of a band of the sheet into records and parses them;
// a read error or a refused record ends the run.
void read_band(dosfs::File& file, const CursorSheetLayout& layout, int b, std::string& records,
               std::vector<Cursor>& cursors) {
  records.resize(static_cast<std::size_t>(layout.count_in_band(b)) * kCursorRecordSize);
  if (file.read(records.data(), records.size()) != records.size()) {
    // A file that ends before its size without a failure was cut meanwhile.
    fail_to_read(kCursorPath,
                 file.status().ok() ? dosfs::Status(EIO, dosfs::Op::kRead) : file.status());
  }
  accept(kCursorPath, parse_cursor_records(
                          records, static_cast<std::uint64_t>(layout.first_in_band(b)), cursors));
}

// Every record of the file, band by band, then back to its start.
void check_cursor_records(dosfs::File& file, const CursorSheetLayout& layout) {
  std::string records;
  std::vector<Cursor> cursors;
  for (int b = 0; b < layout.band_count(); ++b) read_band(file, layout, b, records, cursors);
  if (dosfs::Status status = file.rewind(); !status.ok()) fail_to_read(kCursorPath, status);
}

// The sheet is read, drawn and written one band (a row of cursors) at a
// time, straight into the picture's temporary file: memory stays that of one
// band however many cursors the file holds.
void draw_cursor_file(const Options& options, std::ostream& out, std::ostream& err,
                      dosfs::FileSystem& fs, frame::RunOutput& output) {
  const bool standard_output = to_standard_output(options);
  const std::string shown = name_output(output, fs, options, kCursorPicturePath);
  const frame::Named cursor_name = frame::named(kCursorPath);
  dosfs::File file = open_input(fs, cursor_name);
  output.refuse_writing_over(fs, {cursor_name});
  const std::int64_t size = file.size();
  if (size < 0) fail_to_read(kCursorPath, file.status());
  accept(kCursorPath, check_cursor_file_size(static_cast<std::uint64_t>(size)));
  const std::uint64_t total = static_cast<std::uint64_t>(size) / kCursorRecordSize;
  if (total > max_sheet_cursors()) {
    end_run(fill(messages::kTooManyCursors,
                 {{"file", kCursorPath}, {"count", total}, {"most", max_sheet_cursors()}}));
  }

  const std::string count =
      fill(total == 1 ? messages::kOneCursor : messages::kCursors, {{"count", total}});
  const std::string caption =
      fill(messages::kSheetCaption, {{"file", kCursorPath}, {"cursors", count}});
  CursorSheetLayout layout = layout_cursor_sheet(total);
  Image band = make_band_image(layout);

  // A large sheet is checked whole first, so that it is refused before the
  // line that says it takes a while.
  if (total > messages::kLargeSheet) check_cursor_records(file, layout);
  dosfs::ReplaceFile picture;
  if (!standard_output) output.create(picture, fs);
  if (total > messages::kLargeSheet) {
    const auto pixels =
        static_cast<std::uint64_t>(layout.width) * static_cast<std::uint64_t>(layout.height);
    // Said where the picture does not go.
    (standard_output ? err : out) << fill(messages::kDrawing,
                                          {{"file", shown},
                                           {"cursors", count},
                                           {"width", layout.width},
                                           {"height", layout.height},
                                           {"millions", (pixels + 500000) / 1000000}})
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
    if (standard_output && !out) end_run("");
    if (!status.ok()) output.fail(status);
    fail_to_make(shown, png.error());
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
  output.commit(picture);
  out << fill(messages::kSheetWritten, {{"file", shown},
                                        {"width", layout.width},
                                        {"height", layout.height},
                                        {"cursors", count}})
      << "\n";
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
  frame::RunOutput output(kOutputTexts);
  try {
    switch (options.job) {
      case Job::kHelp:
        return show(out, messages::kHelp, companions::kExitOk);
      case Job::kVersion:
        out << fill(messages::kVersionLine, {{"version", companions::kVersion}}) << "\n";
        return companions::kExitOk;
      case Job::kCursors:
        draw_cursor_file(options, out, err, fs, output);
        return companions::kExitOk;
      case Job::kChart:
        draw_chart_file(options, out, fs, output);
        return companions::kExitOk;
    }
  } catch (const companions::RunEnd& end) {
    if (frame::stopped(end)) {
      err << output.stopped_message() << "\n";
    } else if (!end.message.empty()) {
      err << end.message << "\n";
    }
    if (end.status == companions::kExitUsage) show(err, messages::kUsage, end.status);
    return end.status;
  } catch (const std::bad_alloc&) {
    err << messages::kTooLittleMemory << "\n";
  } catch (const std::exception& error) {
    err << fill(messages::kUnforeseen, {{"what", error.what()}}) << "\n";
  }
  return companions::kExitFatal;
}

}  // namespace viewer
