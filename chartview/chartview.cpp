// The command line of chartview; see chartview.h.
#include "chartview/chartview.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <span>
#include <string_view>

#include "chartview/chart_file.h"
#include "chartview/chart_page.h"
#include "chartview/chart_picture.h"
#include "chartview/chart_svg.h"
#include "chartview/cursor_file.h"
#include "chartview/cursor_sheet.h"
#include "chartview/notes.h"
#include "chartview/options.h"
#include "chartview/png_file.h"
#include "chartview/png_stream.h"
#include "common/run_end.h"
#include "common/version.h"

namespace viewer {
namespace {

constexpr std::string_view kUsage[] = {
    "Use of this program:",
    "chartview <name of the '.bin' chart file in personal (without extension)>",
    "chartview [--html | --svg] NAME [--n FROM-TO] [--z FROM-TO] [--cell PIXELS] [-o FILE]",
    "chartview --cursors",
    "for help, type: chartview --help",
};

constexpr std::string_view kHelp[] = {
    "chartview: PNG pictures of TABULON's chart files and cursor file",
    "",
    "chartview NAME         draws the chart file personal\\NAME.bin as personal\\NAME.png",
    "chartview --html NAME  writes the chart as a page to explore, personal\\NAME.html",
    "chartview --svg NAME   writes the chart as a vector drawing, personal\\NAME.svg",
    "chartview --cursors    draws the cursor file IFILES\\cursor.if0 as IFILES\\cursor.png",
    "chartview --help       shows this text (also -h and ?)",
    "chartview --version    shows the version",
    "",
    "Options for a chart:",
    "  --n FROM-TO     only the columns N = FROM to TO (0-255; one number for one column)",
    "  --z FROM-TO     only the rows Z = FROM to TO",
    "  --cell PIXELS   cells this many pixels wide (3-200; the default fits the chart",
    "                  into about 1500 x 1100 pixels, cells of 9 to 39 pixels)",
    "  -o FILE         write to FILE, a path of this system (as the shell takes it),",
    "                  instead of the file in personal (or IFILES for --cursors)",
    "",
    "Start it in TABULON's data directory, the one that holds personal, IFILES and",
    "Refdata. It reads personal\\NAME.bin with Refdata\\Col2.if1, or",
    "IFILES\\cursor.if0, and writes only the one output file. NAME is given without",
    "extension or folder; letter case does not matter, in NAME and in the folders'",
    "names (personal, PERSONAL and Personal are one folder, as on DOS).",
    "",
    "The chart picture draws the nuclide states of Refdata\\Col2.if1 in TABULON's",
    "16 colours: N to the right, Z upwards, a cell per ground state in the colour",
    "of its legend entry (grey when none was assigned), an assigned first isomer",
    "as a smaller square inside its ground state's cell. The magic numbers are",
    "marked along the axes; the title, the six header texts and the legend with",
    "its nine colours stand in empty corners of the chart or beside it.",
    "Numbers every 10 run along the top and the right, the element symbols beside",
    "the Z axis, a thin line where N = Z. Cells of 39 pixels and more show their",
    "mass number and element, cells of about 80 pixels and more the chart's text.",
    "",
    "The page (--html) is one file that opens from disk in a browser: hover or",
    "click a nuclide to read what the chart says about it, type one into the",
    "search box (Sn-120, 120Sn, sn120, Z=50 N=70), move with the arrow keys, zoom",
    "with the wheel, + and - or the buttons, drag to pan, click a legend entry to",
    "highlight its nuclides; personal\\NAME.html#Sn-120 opens at Sn-120. For",
    "scripts: every nuclide is an SVG rect with data-z, data-n and data-state",
    "(0 ground state, 1 isomer), the selected one has the class selected, the",
    "element with id info describes it, and the fragment names it.",
    "",
    "The cursor picture shows every cursor of the file magnified and at its true",
    "size, numbered in file order from 1, in curedit's colours.",
    "",
    "A file that is not laid out as OKAPIX or curedit writes it is refused with one",
    "line naming the file and what is wrong, and no picture is written. An output",
    "is written complete or not at all; an older file of its name stays until then.",
    "Errors and this help's short form go to standard error, the line that reports",
    "a written file to standard output.",
    "",
    "Exit status: 0 picture written or help shown; 1 a file missing or refused, or",
    "the picture not written; 2 bad arguments.",
};

std::string error_line(std::string_view dos_path, std::string_view reason) {
  return "ERROR: " + std::string(dos_path) + ": " + std::string(reason);
}

// Runs f; a Refusal of the file dos_path ends the run with a line naming the file.
template <typename F>
auto naming(std::string_view dos_path, F f) {
  try {
    return f();
  } catch (const Refusal& refusal) {
    companions::end_run(error_line(dos_path, refusal.what()));
  }
}

std::string system_error(std::string_view what, int error_number) {
  return std::string(what) + " (" + std::strerror(error_number) + ")";
}
std::string system_error(std::string_view what, const dosfs::Status& status) {
  return std::string(what) + " (" + status.text() + ")";
}

// The errno of the file's last failure; EIO for a read that came short of
// what the file's size promised without one.
int read_error(const dosfs::File& file) {
  return !file.status().ok() ? file.status().error_number() : EIO;
}

dosfs::File open_input(dosfs::FileSystem& fs, std::string_view dos_path) {
  dosfs::File file = fs.open(dos_path, dosfs::OpenMode::kRead);
  if (file.is_open()) return file;
  const int error_number = file.status().error_number();
  if (error_number == ENOENT || error_number == ENOTDIR) {
    companions::end_run(error_line(dos_path, "file not found"));
  }
  companions::end_run(error_line(dos_path, system_error("cannot be opened", file.status())));
}

std::uint64_t input_size(dosfs::File& file, std::string_view dos_path) {
  std::int64_t size = file.size();
  if (size < 0)
    companions::end_run(error_line(dos_path, system_error("cannot be read", file.status())));
  return static_cast<std::uint64_t>(size);
}

// All size bytes of file, which check_*_size has let through.
std::string read_input(dosfs::File& file, std::uint64_t size, std::string_view dos_path) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (file.read(bytes.data(), bytes.size()) != bytes.size()) {
    companions::end_run(error_line(dos_path, system_error("cannot be read", read_error(file))));
  }
  return bytes;
}

// Writes bytes to the output: -o's host path when given, else dos_path.
// Returns the name to report.
std::string write_output(dosfs::FileSystem& fs, const std::string& dos_path,
                         const std::optional<std::string>& native_path, std::string_view bytes) {
  const std::string& shown = native_path ? *native_path : dos_path;
  dosfs::ReplaceFile output;
  dosfs::Status status =
      native_path ? output.create_native(fs, *native_path) : output.create(fs, dos_path);
  if (status.ok()) status = output.file().write(bytes);
  if (status.ok()) status = output.commit();
  if (!status.ok()) {
    output.discard();
    companions::end_run(error_line(shown, system_error("cannot be written", status)));
  }
  return shown;
}

std::string png_bytes(const Image& image, const std::string& shown_path) {
  std::string png;
  std::string reason;
  if (!encode_png(image, png, reason)) {
    companions::end_run(error_line(shown_path, "cannot be made (" + reason + ")"));
  }
  return png;
}

std::string size_text(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// Where-to-start lines for a file not found: the folder of dos_path when
// the current directory has none of that name.
void explain_missing_folder(dosfs::FileSystem& fs, std::string_view dos_path, std::ostream& err) {
  std::string_view folder = dos_path.substr(0, dos_path.find('\\'));
  std::error_code error;
  if (std::filesystem::is_directory(fs.resolve(folder), error)) return;
  err << "There is no folder " << folder << " here: start chartview in TABULON's data\n"
      << "directory, the one that holds personal, Refdata and IFILES.\n";
}

dosfs::File open_input_explained(dosfs::FileSystem& fs, std::string_view dos_path,
                                 std::ostream& err) {
  try {
    return open_input(fs, dos_path);
  } catch (const companions::RunEnd& failure) {
    if (failure.message == error_line(dos_path, "file not found")) {
      err << failure.message << "\n";
      explain_missing_folder(fs, dos_path, err);
      companions::end_run("");
    }
    throw;
  }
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
Notes load_notes(dosfs::FileSystem& fs, const std::string& name, std::ostream& err) {
  const std::string per_path = "personal\\" + name + ".per";
  const std::string fat_path = "personal\\" + name + ".fat";
  const std::string run_okapix = "; run OKAPIX " + name + " first";
  dosfs::File per_file = open_input_explained(fs, per_path, err);
  dosfs::File fat_file = fs.open(fat_path, dosfs::OpenMode::kRead);
  if (!fat_file.is_open()) {
    const int error_number = fat_file.status().error_number();
    if (error_number == ENOENT || error_number == ENOTDIR) {
      companions::end_run(error_line(fat_path, "file not found" + run_okapix));
    }
    companions::end_run(error_line(fat_path, system_error("cannot be opened", fat_file.status())));
  }
  std::error_code per_error;
  std::error_code fat_error;
  const auto per_time = std::filesystem::last_write_time(fs.resolve(per_path), per_error);
  const auto fat_time = std::filesystem::last_write_time(fs.resolve(fat_path), fat_error);
  if (!per_error && !fat_error && fat_time < per_time) {
    companions::end_run(error_line(fat_path, "is older than " + per_path + run_okapix));
  }
  const std::uint64_t per_size = input_size(per_file, per_path);
  if (per_size > kMaxNotesBytes) {
    companions::end_run(error_line(
        per_path,
        "is larger than " + std::to_string(kMaxNotesBytes >> 20) + " MiB, too much for a page"));
  }
  const std::uint64_t fat_size = input_size(fat_file, fat_path);
  if (fat_size > kMaxNotesBytes) {
    companions::end_run(error_line(fat_path, "is not an index file as OKAPIX writes it (" +
                                                 std::to_string(fat_size) + " bytes)" +
                                                 run_okapix));
  }
  const std::string per = read_input(per_file, per_size, per_path);
  const std::string fat = read_input(fat_file, fat_size, fat_path);
  NotesRead read = read_notes(per, fat, per_path);
  if (!read.notes) companions::end_run(error_line(fat_path, read.problem + run_okapix));
  return std::move(*read.notes);
}

int draw_chart_file(const Options& options, std::ostream& out, std::ostream& err,
                    dosfs::FileSystem& fs) {
  const std::string& name = options.name;
  const std::string chart_path = "personal\\" + name + ".bin";
  const std::string output_path = "personal\\" + name + extension(options.output);
  const std::string& shown = options.file ? *options.file : output_path;
  dosfs::File chart_file = open_input_explained(fs, chart_path, err);
  dosfs::File col2_file = open_input_explained(fs, kCol2Path, err);

  std::uint64_t col2_size = input_size(col2_file, kCol2Path);
  naming(kCol2Path, [&] { check_nuclide_table_size(col2_size); });
  std::string col2 = read_input(col2_file, col2_size, kCol2Path);
  std::vector<NuclideState> states = naming(kCol2Path, [&] { return parse_nuclide_states(col2); });

  std::uint64_t chart_size = input_size(chart_file, chart_path);
  naming(chart_path, [&] { check_chart_size(chart_size, states.size()); });
  std::string bytes = read_input(chart_file, chart_size, chart_path);
  Chart chart = naming(chart_path, [&] { return parse_chart(bytes, states); });

  ChartLayout layout = naming(shown, [&] { return layout_chart(states, chart, options.view); });
  std::string document;
  switch (options.output) {
    case Output::kPng:
      document = png_bytes(draw_chart(states, chart, layout), shown);
      break;
    case Output::kHtml: {
      PageExtras extras;
      Notes notes;
      if (options.notes) {
        notes = load_notes(fs, *options.notes, err);
        extras.notes = &notes;
        extras.notes_file = "personal\\" + *options.notes + ".per";
      }
      document = chart_page(states, chart, layout, name, extras);
      break;
    }
    case Output::kSvg:
      document = chart_svg(states, chart, layout);
      break;
  }
  write_output(fs, output_path, options.file, document);
  out << shown << " written: " << size_text(layout.width, layout.height) << ", " << states.size()
      << " nuclide states, " << chart.assigned_count << " of them assigned\n";
  return companions::kExitOk;
}

// The sheet is read, drawn and written one band (a row of cursors) at a
// time, straight into the picture's temporary file: memory stays that of one
// band however many cursors the file holds.
int draw_cursor_file(const Options& options, std::ostream& out, std::ostream& err,
                     dosfs::FileSystem& fs) {
  dosfs::File file = open_input_explained(fs, kCursorPath, err);
  std::uint64_t size = input_size(file, kCursorPath);
  naming(kCursorPath, [&] { check_cursor_file_size(size); });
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

  const std::string& shown = options.file ? *options.file : std::string(kCursorPicturePath);
  dosfs::ReplaceFile output;
  dosfs::Status status = options.file ? output.create_native(fs, *options.file)
                                      : output.create(fs, kCursorPicturePath);
  if (!status.ok()) {
    companions::end_run(error_line(shown, system_error("cannot be written", status)));
  }
  PngStream png([&](const std::uint8_t* data, std::size_t length) {
    status = output.file().write(data, length);
    return status.ok();
  });
  auto picture_failed = [&]() {
    if (!status.ok()) {
      return companions::RunEnd{error_line(shown, system_error("cannot be written", status))};
    }
    return companions::RunEnd{error_line(shown, "cannot be made (" + png.error() + ")")};
  };
  if (!png.begin(layout.width, layout.height, band.palette())) throw picture_failed();

  std::string records;
  std::vector<Cursor> cursors;
  for (int b = 0; b < layout.band_count(); ++b) {
    records.resize(static_cast<std::size_t>(layout.count_in_band(b)) * kCursorRecordSize);
    if (file.read(records.data(), records.size()) != records.size()) {
      companions::end_run(
          error_line(kCursorPath, system_error("cannot be read", read_error(file))));
    }
    naming(kCursorPath, [&] {
      parse_cursor_records(records, static_cast<std::uint64_t>(layout.first_in_band(b)), cursors);
    });
    draw_cursor_band(band, layout, b, cursors, caption);
    for (int y = 0; y < layout.band_height(b); ++y) {
      if (!png.write_row(band.row(y))) throw picture_failed();
    }
  }
  if (!png.finish()) throw picture_failed();
  status = output.commit();
  if (!status.ok()) {
    companions::end_run(error_line(shown, system_error("cannot be written", status)));
  }
  out << shown << " written: " << size_text(layout.width, layout.height) << ", " << count << "\n";
  return companions::kExitOk;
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
    return show(err, kUsage, companions::kExitUsage);
  }
  const Options& options = *parsed.options;
  try {
    switch (options.job) {
      case Job::kHelp:
        return show(out, kHelp, companions::kExitOk);
      case Job::kVersion:
        out << "chartview " << companions::kVersion << "\n";
        return companions::kExitOk;
      case Job::kCursors:
        return draw_cursor_file(options, out, err, fs);
      case Job::kChart:
        return draw_chart_file(options, out, err, fs);
    }
  } catch (const companions::RunEnd& failure) {
    if (!failure.message.empty()) err << failure.message << "\n";
  } catch (const std::bad_alloc&) {
    err << "ERROR: too little memory to draw the picture\n";
  } catch (const std::exception& error) {
    err << "ERROR: " << error.what() << "\n";
  }
  return companions::kExitFatal;
}

}  // namespace viewer
