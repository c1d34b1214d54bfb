// The cursor sheet, made by the built chartview from a cursor file in a
// temporary data directory, read back with libpng and compared pixel by
// pixel with what every record holds.
#include "chartview/cursor_sheet.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "chartview/cursor_file.h"
#include "display/font8x8.h"
#include "test_support.h"
#include "viewer_fixtures.h"

namespace {

using testing_support::run_program;
using testing_support::TempDataDir;
using viewer::Box;
using viewer_testing::CursorPixels;
using viewer_testing::Picture;
using viewer_testing::read_png;
using viewer_testing::Rgb;

// What curedit shows each ColourCode as: the EGA default palette with entry
// 0 at hardware colour 7, 12 at 0 and 13 at 28.
const Rgb kCuredit[16] = {
    {170, 170, 170}, {0, 0, 170},   {0, 170, 0},    {0, 170, 170},
    {170, 0, 0},     {170, 0, 170}, {170, 85, 0},   {170, 170, 170},
    {85, 85, 85},    {85, 85, 255}, {85, 255, 85},  {85, 255, 255},
    {0, 0, 0},       {170, 85, 85}, {255, 255, 85}, {255, 255, 255},
};

// The four example records of the cursor format, bytes 0-123, padding zero.
std::string example_record(int row, const std::string& row_bytes) {
  std::string record = std::string("\x0E\x00\x0E\x00", 4) + std::string(120, '\0');
  record.replace(static_cast<std::size_t>(4 + 8 * row), 8, row_bytes);
  return record + std::string(11, '\0');
}

CursorPixels one_pixel(int column, int row, int code) {
  CursorPixels pixels{};
  pixels[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
      static_cast<std::uint8_t>(code);
  return pixels;
}

TEST(CursorSheet, ShowsEveryPixelOfEveryRecordInCureditsColours) {
  std::vector<CursorPixels> expected = {
      CursorPixels{},
      one_pixel(0, 0, 15),
      one_pixel(14, 0, 10),
      one_pixel(8, 2, 13),
  };
  std::string file = example_record(0, std::string(8, '\0')) +
                     example_record(0, std::string("\x80\x00\x80\x00\x80\x00\x80\x00", 8)) +
                     example_record(0, std::string("\x00\x02\x00\x00\x00\x02\x00\x00", 8)) +
                     example_record(2, std::string("\x00\x80\x00\x80\x00\x00\x00\x80", 8));
  // A fifth record with all sixteen codes, written by the test's own encoder.
  CursorPixels all{};
  for (std::size_t r = 0; r < 15; ++r) {
    for (std::size_t c = 0; c < 15; ++c) all[r][c] = static_cast<std::uint8_t>((r * 15 + c) % 16);
  }
  expected.push_back(all);
  file += viewer_testing::cursor_record(all);
  // Padding that curedit left unset must not matter.
  file[file.size() - 3] = '\x5A';

  TempDataDir dir;
  dir.write("IFILES/cursor.if0", file);
  testing_support::ProgramResult result = run_program(CHARTVIEW_BINARY, {"--cursors"}, dir.path());
  EXPECT_EQ(result.status, 0) << result.output;
  Picture picture = read_png(dir.path() / "IFILES/cursor.png");
  ASSERT_TRUE(picture.read);
  EXPECT_TRUE(picture.palette_based);

  std::vector<viewer::Cursor> cursors = viewer::parse_cursor_file(file).value();
  viewer::CursorSheetLayout layout = viewer::layout_cursor_sheet(cursors);
  EXPECT_EQ(result.output, "IFILES\\cursor.png written: " + std::to_string(layout.width) + " x " +
                               std::to_string(layout.height) + " pixels, 5 cursors\n");
  ASSERT_EQ(picture.width, layout.width);
  ASSERT_EQ(picture.height, layout.height);
  for (int i = 0; i < 5; ++i) {
    Box small = layout.true_size(i);
    for (int r = 0; r < 15; ++r) {
      for (int c = 0; c < 15; ++c) {
        Rgb want = kCuredit[expected[static_cast<std::size_t>(i)][static_cast<std::size_t>(r)]
                                    [static_cast<std::size_t>(c)]];
        Box pixel = layout.pixel(i, c, r);
        // The whole magnified pixel, corners and middle.
        for (auto [x, y] :
             {std::pair{pixel.x, pixel.y}, std::pair{pixel.centre_x(), pixel.centre_y()},
              std::pair{pixel.right() - 1, pixel.bottom() - 1}}) {
          ASSERT_EQ(picture.at(x, y), want) << "cursor " << i + 1 << " pixel (" << c << ", " << r
                                            << ") at (" << x << ", " << y << ")";
        }
        ASSERT_EQ(picture.at(small.x + c, small.y + r), want)
            << "true size: cursor " << i + 1 << " pixel (" << c << ", " << r << ")";
      }
    }
  }
  // Cursors stand on a grid, in file order, apart from each other.
  for (int i = 0; i + 1 < 5; ++i) {
    EXPECT_FALSE(layout.magnified(i).intersects(layout.magnified(i + 1)));
    EXPECT_LT(layout.magnified(i).x, layout.magnified(i + 1).x);
  }
}

TEST(CursorSheet, NumbersTheCursorsFromOneInFileOrderOnRowsOfEight) {
  std::string file;
  for (int i = 0; i < 10; ++i) file += viewer_testing::cursor_record(one_pixel(i, i, 12));
  TempDataDir dir;
  dir.write("IFILES/cursor.if0", file);
  testing_support::ProgramResult result = run_program(CHARTVIEW_BINARY, {"--cursors"}, dir.path());
  ASSERT_EQ(result.status, 0) << result.output;
  Picture picture = read_png(dir.path() / "IFILES/cursor.png");
  ASSERT_TRUE(picture.read);
  viewer::CursorSheetLayout layout =
      viewer::layout_cursor_sheet(viewer::parse_cursor_file(file).value());
  EXPECT_EQ(layout.columns, 8);
  EXPECT_EQ(layout.magnified(8).x, layout.magnified(0).x);
  EXPECT_GT(layout.magnified(8).y, layout.magnified(7).bottom());
  const Rgb background{245, 245, 245};
  const Rgb ink{30, 30, 30};
  for (int i = 0; i < 10; ++i) {
    Box label = layout.label(i);
    std::string number = std::to_string(i + 1);
    ASSERT_EQ(label.width, static_cast<int>(number.size()) * 8 * viewer::kSheetTextScale);
    for (std::size_t d = 0; d < number.size(); ++d) {
      const display::Glyph& glyph = display::glyph_for(static_cast<unsigned char>(number[d]));
      for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
          int x = label.x + (static_cast<int>(d) * 8 + column) * viewer::kSheetTextScale;
          int y = label.y + row * viewer::kSheetTextScale;
          EXPECT_EQ(picture.at(x, y), display::glyph_ink(glyph, column, row) ? ink : background)
              << "number " << number;
        }
      }
    }
    EXPECT_EQ(picture.at(layout.pixel(i, i, i).centre_x(), layout.pixel(i, i, i).centre_y()),
              kCuredit[12]);
  }
}

// One layout worked out by hand from the sheet's measures, so that a wrong
// measure cannot hide behind the layout it makes: 16 pixels of margin, the
// caption and the numbers 16 high, 6 between a number and its cursor, 24
// between cursors, magnified cursors of 15 x 10 + 1 = 151 pixels, at most
// eight a row, a sheet at least 432 wide. Ten cursors make two rows; the
// places below are those of the first cursor, the eighth (the end of a
// row), the ninth and the tenth.
TEST(CursorSheet, ALayoutWorkedOutByHand) {
  struct Sheet {
    std::uint64_t cursors;
    int width;
    int height;
    int columns;
    int bands;
  };
  for (const Sheet& sheet : {Sheet{0, 432, 48, 1, 1}, Sheet{1, 432, 245, 1, 1},
                             Sheet{8, 1408, 245, 8, 1}, Sheet{10, 1408, 442, 8, 2}}) {
    SCOPED_TRACE(testing::Message() << sheet.cursors << " cursors");
    viewer::CursorSheetLayout layout = viewer::layout_cursor_sheet(sheet.cursors);
    EXPECT_EQ(layout.width, sheet.width);
    EXPECT_EQ(layout.height, sheet.height);
    EXPECT_EQ(layout.columns, sheet.columns);
    EXPECT_EQ(layout.zoom, 10);
    EXPECT_EQ(layout.top, 56);
    EXPECT_EQ(layout.band_count(), sheet.bands);
  }
  viewer::CursorSheetLayout layout = viewer::layout_cursor_sheet(std::uint64_t{10});
  struct Place {
    int cursor;
    Box magnified;
    Box true_size;
    Box label;
  };
  for (const Place& place : {
           Place{0, {16, 78, 151, 151}, {152, 57, 15, 15}, {16, 56, 16, 16}},
           Place{7, {1241, 78, 151, 151}, {1377, 57, 15, 15}, {1241, 56, 16, 16}},
           Place{8, {16, 275, 151, 151}, {152, 254, 15, 15}, {16, 253, 16, 16}},
           Place{9, {191, 275, 151, 151}, {327, 254, 15, 15}, {191, 253, 32, 16}},
       }) {
    SCOPED_TRACE(testing::Message() << "cursor " << place.cursor + 1);
    EXPECT_EQ(layout.magnified(place.cursor), place.magnified);
    EXPECT_EQ(layout.true_size(place.cursor), place.true_size);
    EXPECT_EQ(layout.label(place.cursor), place.label);
  }
  EXPECT_EQ(layout.pixel(0, 0, 0), (Box{17, 79, 9, 9}));
  EXPECT_EQ(layout.pixel(9, 14, 14), (Box{332, 416, 9, 9}));
  EXPECT_EQ(layout.band_top(1), 253);
  EXPECT_EQ(layout.band_height(1), 189);
  EXPECT_EQ(layout.max_band_height(), 253);

  // The same places in the picture chartview makes: cursor i has the one
  // black pixel (i, i).
  std::string file;
  for (int i = 0; i < 10; ++i) file += viewer_testing::cursor_record(one_pixel(i, i, 12));
  TempDataDir dir;
  dir.write("IFILES/cursor.if0", file);
  testing_support::ProgramResult result = run_program(CHARTVIEW_BINARY, {"--cursors"}, dir.path());
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "IFILES\\cursor.png written: 1408 x 442 pixels, 10 cursors\n");
  Picture picture = read_png(dir.path() / "IFILES/cursor.png");
  ASSERT_TRUE(picture.read);
  ASSERT_EQ(picture.width, 1408);
  ASSERT_EQ(picture.height, 442);
  const Rgb background{245, 245, 245};
  const Rgb grid{110, 110, 110};
  const Rgb black = kCuredit[12];
  const Rgb blank = kCuredit[0];
  struct Spot {
    int x;
    int y;
    Rgb colour;
    const char* what;
  };
  for (const Spot& spot : {
           Spot{15, 78, background, "left of cursor 1"},
           Spot{16, 77, background, "above cursor 1"},
           Spot{16, 78, grid, "the corner of cursor 1"},
           Spot{166, 228, grid, "the far corner of cursor 1"},
           Spot{167, 228, background, "right of cursor 1"},
           Spot{21, 83, black, "pixel (0, 0) of cursor 1"},
           Spot{31, 83, blank, "pixel (1, 0) of cursor 1"},
           Spot{152, 57, black, "cursor 1 at its true size"},
           Spot{286, 370, black, "pixel (9, 9) of cursor 10"},
           Spot{336, 263, black, "cursor 10 at its true size"},
           Spot{336, 420, blank, "pixel (14, 14) of cursor 10"},
           Spot{341, 425, grid, "the far corner of cursor 10"},
           Spot{341, 426, background, "below cursor 10"},
       }) {
    EXPECT_EQ(picture.at(spot.x, spot.y), spot.colour)
        << spot.what << " at (" << spot.x << ", " << spot.y << ")";
  }
}

TEST(CursorSheet, AnEmptyCursorFileGivesASheetThatSaysSo) {
  TempDataDir dir;
  dir.write("IFILES/cursor.if0", "");
  testing_support::ProgramResult result = run_program(CHARTVIEW_BINARY, {"--cursors"}, dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.output.ends_with(" pixels, 0 cursors\n")) << result.output;
  EXPECT_TRUE(read_png(dir.path() / "IFILES/cursor.png").read);
}

// Reads a palette PNG row by row, so that a sheet of any height is checked
// with little memory; visit gets each row's palette indices. False when
// libpng refuses the file or it is no 8-bit palette PNG.
bool read_png_rows(const std::filesystem::path& path, int& width, int& height,
                   const std::function<void(int, const std::vector<std::uint8_t>&)>& visit) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<std::uint8_t> row;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_read_info(png, info);
  width = static_cast<int>(png_get_image_width(png, info));
  height = static_cast<int>(png_get_image_height(png, info));
  bool palette_based =
      png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(png, info) == 8;
  if (palette_based) {
    row.resize(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
      png_read_row(png, row.data(), nullptr);
      visit(y, row);
    }
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return palette_based;
}

// Cursor i of a long file: one pixel, placed and coloured by its number.
CursorPixels numbered_cursor(int i) { return one_pixel(i % 15, (i / 15) % 15, 10 + i % 6); }

std::string numbered_cursor_file(int count) {
  std::string file;
  for (int i = 0; i < count; ++i) file += viewer_testing::cursor_record(numbered_cursor(i));
  return file;
}

// Far more cursors than fit in a picture kept whole in memory: every one is
// drawn, in its place, at its true size and magnified, across the whole
// height of the sheet.
TEST(CursorSheet, AnyNumberOfCursorsIsDrawnRowByRow) {
  const int count = 3001;
  TempDataDir dir;
  dir.write("IFILES/cursor.if0", numbered_cursor_file(count));
  testing_support::ProgramResult result = run_program(CHARTVIEW_BINARY, {"--cursors"}, dir.path());
  ASSERT_EQ(result.status, 0) << result.output;
  viewer::CursorSheetLayout layout = viewer::layout_cursor_sheet(std::uint64_t{count});
  const std::string size =
      std::to_string(layout.width) + " x " + std::to_string(layout.height) + " pixels";
  EXPECT_EQ(result.output, "IFILES\\cursor.png: drawing 3001 cursors, a picture of " + size +
                               " (104 million); this takes a while\nIFILES\\cursor.png written: " +
                               size + ", 3001 cursors\n");

  // Sheet row -> (column, palette index) of the pixels to check there.
  std::map<int, std::vector<std::pair<int, int>>> expected;
  for (int i = 0; i < count; ++i) {
    CursorPixels pixels = numbered_cursor(i);
    Box small = layout.true_size(i);
    for (int r = 0; r < 15; ++r) {
      for (int c = 0; c < 15; ++c) {
        int code = pixels[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        expected[small.y + r].push_back({small.x + c, code});
        Box magnified = layout.pixel(i, c, r);
        if (code != 0 || (r == 7 && c == 7)) {
          expected[magnified.centre_y()].push_back({magnified.centre_x(), code});
        }
      }
    }
  }
  int width = 0;
  int height = 0;
  int wrong = 0;
  int checked = 0;
  ASSERT_TRUE(read_png_rows(dir.path() / "IFILES/cursor.png", width, height,
                            [&](int y, const std::vector<std::uint8_t>& row) {
                              auto here = expected.find(y);
                              if (here == expected.end()) return;
                              for (auto [x, code] : here->second) {
                                ++checked;
                                if (row[static_cast<std::size_t>(x)] != code && ++wrong <= 5) {
                                  ADD_FAILURE()
                                      << "(" << x << ", " << y << ") is "
                                      << int{row[static_cast<std::size_t>(x)]} << ", not " << code;
                                }
                              }
                            }));
  EXPECT_EQ(width, layout.width);
  EXPECT_EQ(height, layout.height);
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(checked, count * 225);
}

// Peak resident memory of chartview --cursors in dir, in KiB.
long peak_memory_kib(const std::filesystem::path& dir) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::FILE* quiet = std::freopen("/dev/null", "w", stdout);
    (void)quiet;
    execl(CHARTVIEW_BINARY, CHARTVIEW_BINARY, "--cursors", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "chartview --cursors failed";
    return -1;
  }
  return usage.ru_maxrss;
}

// A sheet of 3001 cursors is over 100 MB of pixels; drawn and written a row
// of cursors at a time, it needs hardly more memory than a sheet of eight.
TEST(CursorSheet, MemoryStaysThatOfOneRowOfCursors) {
  TempDataDir few;
  few.write("IFILES/cursor.if0", numbered_cursor_file(8));
  TempDataDir many;
  many.write("IFILES/cursor.if0", numbered_cursor_file(3001));
  viewer::CursorSheetLayout layout = viewer::layout_cursor_sheet(std::uint64_t{3001});
  ASSERT_GT(std::int64_t{layout.width} * layout.height, 100'000'000);
  long base = peak_memory_kib(few.path());
  long peak = peak_memory_kib(many.path());
  EXPECT_LT(peak - base, 20 * 1024) << "peak " << peak << " KiB, with 8 cursors " << base << " KiB";
}

// The one limit: a PNG is at most 2^31 - 1 rows high, which holds
// 87,207,448 cursors in rows of eight. A file of more is refused before
// anything is drawn; a file of exactly that many passes the count (its
// zero records are then refused for their size words). Sparse files.
TEST(CursorSheet, TheOnlyLimitIsTheHeightOfAPng) {
  const std::uint64_t most = 87'207'448;
  struct Case {
    std::uint64_t count;
    std::string message;
  };
  const Case cases[] = {
      {most + 1,
       "ERROR: IFILES\\cursor.if0: 87207449 cursors are more than one picture holds (87207448 at "
       "most)\n"},
      {most,
       "ERROR: IFILES\\cursor.if0: cursor 1 (at offset 0) has the size words 0, 0, not 14, 14 (15 "
       "x 15 pixels)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " cursors");
    TempDataDir dir;
    dir.write("IFILES/cursor.if0", "");
    std::filesystem::resize_file(dir.path() / "IFILES/cursor.if0", c.count * 135);
    testing_support::ProgramResult result =
        run_program(CHARTVIEW_BINARY, {"--cursors"}, dir.path(), {}, true);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, c.message);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"IFILES", "IFILES/cursor.if0"}));
  }
}

}  // namespace
