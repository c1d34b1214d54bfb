// chartview on arbitrary files. The input is split into a reference table
// (Refdata\Col2.if1), a chart file and a cursor file: its first two 16-bit
// numbers give the sizes of the first two, the rest is the cursor file.
// Both jobs run on them. A job either refuses with one message line naming
// its file, or writes a PNG that libpng reads back at the size of the
// library's layout; either way no temporary file stays and the status is 0
// or 1.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "chartview/chart_file.h"
#include "chartview/chart_picture.h"
#include "chartview/chartview.h"
#include "chartview/cursor_file.h"
#include "chartview/cursor_sheet.h"
#include "dosfs/file.h"
#include "formats/little_endian.h"
#include "fuzz_support.h"

namespace {

std::string_view take(std::string_view& input, std::size_t size) {
  std::string_view part = input.substr(0, std::min(size, input.size()));
  input.remove_prefix(part.size());
  return part;
}

// Width and height of a PNG, through libpng; false when it cannot read it.
bool png_size(const std::string& bytes, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  bool indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  png_image_free(&image);
  return indexed;
}

// Runs one job and checks what every run must leave; returns whether it
// wrote the picture, whose bytes are then in picture.
bool run_job(const fuzzing::ScratchDir& dir, const std::string& argument,
             const std::string& picture_path, const std::string& directory,
             std::size_t files_before, std::string_view refused_prefix_a,
             std::string_view refused_prefix_b, std::string& picture) {
  dosfs::FileSystem fs(dir.path());
  std::ostringstream out;
  int status = viewer::run({argument}, out, out, fs);
  std::string text = out.str();
  bool written = dir.read(picture_path, picture);
  fuzzing::check(status == 0 || status == 1, "exit status is 0 or 1");
  fuzzing::check(written == (status == 0), "a picture exactly when the run succeeds");
  fuzzing::check(dir.count(directory) == files_before + (written ? 1 : 0),
                 "no temporary file is left");
  fuzzing::check(!text.empty() && text.find('\n') == text.size() - 1, "one message line");
  if (!written) {
    fuzzing::check(text.starts_with(refused_prefix_a) || text.starts_with(refused_prefix_b),
                   "a refusal names its file");
  }
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::ScratchDir dir;
  dir.clear();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.size() < 4) return 0;
  std::size_t col2_size = formats::get_u16_le(input, 0);
  std::size_t chart_size = formats::get_u16_le(input, 2);
  input.remove_prefix(4);
  std::string_view col2 = take(input, col2_size);
  std::string_view chart = take(input, chart_size);
  std::string_view cursors = input;
  dir.write("Refdata/Col2.if1", col2);
  dir.write("personal/fuzz.bin", chart);
  dir.write("IFILES/cursor.if0", cursors);

  std::string picture;
  if (run_job(dir, "fuzz", "personal/fuzz.png", "personal", 1,
              "ERROR: personal\\fuzz.bin: ", "ERROR: Refdata\\Col2.if1: ", picture)) {
    std::vector<viewer::NuclideState> states = viewer::parse_nuclide_states(col2).value();
    viewer::Chart parsed = viewer::parse_chart(chart, states).value();
    viewer::ChartLayout layout = viewer::layout_chart(states, parsed).value();
    int width = 0;
    int height = 0;
    fuzzing::check(png_size(picture, width, height), "the chart picture is an indexed PNG");
    fuzzing::check(width == layout.width && height == layout.height,
                   "the chart picture has the layout's size");
  }
  if (run_job(dir, "--cursors", "IFILES/cursor.png", "IFILES", 1,
              "ERROR: IFILES\\cursor.if0: ", "ERROR: IFILES\\cursor.if0: ", picture)) {
    viewer::CursorSheetLayout layout =
        viewer::layout_cursor_sheet(viewer::parse_cursor_file(cursors).value());
    int width = 0;
    int height = 0;
    fuzzing::check(png_size(picture, width, height), "the cursor sheet is an indexed PNG");
    fuzzing::check(width == layout.width && height == layout.height,
                   "the cursor sheet has the layout's size");
  }
  return 0;
}
