// The command line of chartview; see chartview.h.
#include "chartview/chartview.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <span>
#include <string_view>

#include "chartview/chart_file.h"
#include "chartview/chart_picture.h"
#include "chartview/cursor_file.h"
#include "chartview/cursor_sheet.h"
#include "chartview/png_file.h"
#include "chartview/png_stream.h"

namespace viewer {
namespace {

constexpr std::string_view kUsage[] = {
    "Use of this program:",
    "chartview <name of the '.bin' chart file in personal (without extension)>",
    "chartview --cursors",
    "for help, type: chartview --help",
};

constexpr std::string_view kHelp[] = {
    "chartview: PNG pictures of TABULON's chart files and cursor file",
    "",
    "chartview NAME       draws the chart file personal\\NAME.bin as personal\\NAME.png",
    "chartview --cursors  draws the cursor file IFILES\\cursor.if0 as IFILES\\cursor.png",
    "chartview --help     shows this text",
    "",
    "Start it in TABULON's data directory, the one that holds personal, IFILES and",
    "Refdata. NAME is given without extension; letter case does not matter.",
    "",
    "The chart picture draws the nuclide states of Refdata\\Col2.if1 in TABULON's",
    "16 colours: N to the right, Z upwards, a cell per ground state in the colour",
    "of its legend entry (grey when none was assigned), an assigned first isomer",
    "as a smaller square inside its ground state's cell. The magic numbers are",
    "marked along the axes; the title, the six header texts and the legend with",
    "its nine colours stand in empty corners of the chart or beside it.",
    "",
    "The cursor picture shows every cursor of the file magnified and at its true",
    "size, numbered in file order from 1, in curedit's colours.",
    "",
    "A file that is not laid out as OKAPIX or curedit writes it is refused with one",
    "line naming the file and what is wrong, and no picture is written.",
    "",
    "Exit status: 0 picture written or help shown; 1 a file missing or refused, or",
    "the picture not written; 2 bad arguments.",
};

struct Failure {
  std::string message;
};

std::string error_line(std::string_view dos_path, std::string_view reason) {
  return "ERROR: " + std::string(dos_path) + ": " + std::string(reason);
}

// Runs f; a Refusal of the file dos_path becomes a Failure naming the file.
template <typename F>
auto naming(std::string_view dos_path, F f) {
  try {
    return f();
  } catch (const Refusal& refusal) {
    throw Failure{error_line(dos_path, refusal.what())};
  }
}

std::string system_error(std::string_view what, int error_number) {
  return std::string(what) + " (" + std::strerror(error_number) + ")";
}

dosfs::File open_input(dosfs::FileSystem& fs, std::string_view dos_path) {
  int error_number = 0;
  dosfs::File file = fs.open(dos_path, dosfs::OpenMode::kRead, error_number);
  if (file.is_open()) return file;
  if (error_number == ENOENT || error_number == ENOTDIR) {
    throw Failure{error_line(dos_path, "file not found")};
  }
  throw Failure{error_line(dos_path, system_error("cannot be opened", error_number))};
}

std::uint64_t input_size(dosfs::File& file, std::string_view dos_path) {
  std::int64_t size = file.size();
  if (size < 0) throw Failure{error_line(dos_path, system_error("cannot be read", file.error()))};
  return static_cast<std::uint64_t>(size);
}

// All size bytes of file, which check_*_size has let through.
std::string read_input(dosfs::File& file, std::uint64_t size, std::string_view dos_path) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (file.read(bytes.data(), bytes.size()) != bytes.size()) {
    int error_number = file.error() != 0 ? file.error() : EIO;
    throw Failure{error_line(dos_path, system_error("cannot be read", error_number))};
  }
  return bytes;
}

void write_picture(dosfs::FileSystem& fs, const std::string& dos_path, const Image& image) {
  std::string png;
  std::string reason;
  if (!encode_png(image, png, reason)) {
    throw Failure{error_line(dos_path, "cannot be made (" + reason + ")")};
  }
  dosfs::ReplaceFile output;
  int error_number = output.create(fs, dos_path);
  if (error_number == 0 && !output.file().write(png)) error_number = output.file().error();
  if (error_number == 0) error_number = output.commit();
  if (error_number != 0) {
    output.discard();
    throw Failure{error_line(dos_path, system_error("cannot be written", error_number))};
  }
}

std::string size_text(const Image& image) {
  return std::to_string(image.width()) + " x " + std::to_string(image.height()) + " pixels";
}

int draw_chart_file(const std::string& name, std::ostream& out, dosfs::FileSystem& fs) {
  const std::string chart_path = "personal\\" + name + ".bin";
  const std::string picture_path = "personal\\" + name + ".png";
  dosfs::File chart_file = open_input(fs, chart_path);
  dosfs::File col2_file = open_input(fs, kCol2Path);

  std::uint64_t col2_size = input_size(col2_file, kCol2Path);
  naming(kCol2Path, [&] { check_nuclide_table_size(col2_size); });
  std::string col2 = read_input(col2_file, col2_size, kCol2Path);
  std::vector<NuclideState> states = naming(kCol2Path, [&] { return parse_nuclide_states(col2); });

  std::uint64_t chart_size = input_size(chart_file, chart_path);
  naming(chart_path, [&] { check_chart_size(chart_size, states.size()); });
  std::string bytes = read_input(chart_file, chart_size, chart_path);
  Chart chart = naming(chart_path, [&] { return parse_chart(bytes, states); });

  ChartLayout layout = layout_chart(states, chart);
  Image image = draw_chart(states, chart, layout);
  write_picture(fs, picture_path, image);
  out << picture_path << " written: " << size_text(image) << ", " << states.size()
      << " nuclide states, " << chart.assigned_count << " of them assigned\n";
  return kExitOk;
}

// The sheet is read, drawn and written one band (a row of cursors) at a
// time, straight into the picture's temporary file: memory stays that of one
// band however many cursors the file holds.
int draw_cursor_file(std::ostream& out, dosfs::FileSystem& fs) {
  dosfs::File file = open_input(fs, kCursorPath);
  std::uint64_t size = input_size(file, kCursorPath);
  naming(kCursorPath, [&] { check_cursor_file_size(size); });
  std::uint64_t total = size / kCursorRecordSize;
  if (total > max_sheet_cursors()) {
    throw Failure{error_line(kCursorPath, std::to_string(total) +
                                              " cursors are more than one picture holds (" +
                                              std::to_string(max_sheet_cursors()) + " at most)")};
  }

  std::string count = std::to_string(total) + (total == 1 ? " cursor" : " cursors");
  std::string caption = std::string(kCursorPath) + ": " + count;
  CursorSheetLayout layout = layout_cursor_sheet(total);
  Image band = make_band_image(layout);

  dosfs::ReplaceFile output;
  int error_number = output.create(fs, kCursorPicturePath);
  if (error_number != 0) {
    throw Failure{error_line(kCursorPicturePath, system_error("cannot be written", error_number))};
  }
  bool stored = true;
  PngStream png([&](const std::uint8_t* data, std::size_t length) {
    stored = output.file().write(data, length);
    return stored;
  });
  auto picture_failed = [&]() {
    if (!stored) {
      return Failure{
          error_line(kCursorPicturePath, system_error("cannot be written", output.file().error()))};
    }
    return Failure{error_line(kCursorPicturePath, "cannot be made (" + png.error() + ")")};
  };
  if (!png.begin(layout.width, layout.height, band.palette())) throw picture_failed();

  std::string records;
  std::vector<Cursor> cursors;
  for (int b = 0; b < layout.band_count(); ++b) {
    records.resize(static_cast<std::size_t>(layout.count_in_band(b)) * kCursorRecordSize);
    if (file.read(records.data(), records.size()) != records.size()) {
      int read_error = file.error() != 0 ? file.error() : EIO;
      throw Failure{error_line(kCursorPath, system_error("cannot be read", read_error))};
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
  error_number = output.commit();
  if (error_number != 0) {
    throw Failure{error_line(kCursorPicturePath, system_error("cannot be written", error_number))};
  }
  out << kCursorPicturePath << " written: " << layout.width << " x " << layout.height << " pixels, "
      << count << "\n";
  return kExitOk;
}

int show(std::ostream& out, std::span<const std::string_view> lines, int status) {
  for (std::string_view line : lines) out << line << "\n";
  return status;
}

}  // namespace

int run(const std::vector<std::string>& arguments, std::ostream& out, dosfs::FileSystem& fs) {
  if (arguments.size() != 1) return show(out, kUsage, kExitUsage);
  const std::string& argument = arguments[0];
  try {
    if (argument == "--help" || argument == "-h" || argument == "?") {
      return show(out, kHelp, kExitOk);
    }
    if (argument == "--cursors") return draw_cursor_file(out, fs);
    if (argument.empty() || argument.starts_with('-') || argument.find('.') != std::string::npos) {
      return show(out, kUsage, kExitUsage);
    }
    return draw_chart_file(argument, out, fs);
  } catch (const Failure& failure) {
    out << failure.message << "\n";
  } catch (const std::bad_alloc&) {
    out << "ERROR: too little memory to draw the picture\n";
  } catch (const std::exception& error) {
    out << "ERROR: " << error.what() << "\n";
  }
  return kExitRefused;
}

}  // namespace viewer
