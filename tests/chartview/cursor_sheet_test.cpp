// The cursor sheet, made by the built chartview from a cursor file in a
// temporary data directory, read back with libpng and compared pixel by
// pixel with what every record holds.
#include "chartview/cursor_sheet.h"

#include <gtest/gtest.h>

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

  std::vector<viewer::Cursor> cursors = viewer::parse_cursor_file(file);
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
  viewer::CursorSheetLayout layout = viewer::layout_cursor_sheet(viewer::parse_cursor_file(file));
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

TEST(CursorSheet, AnEmptyCursorFileGivesASheetThatSaysSo) {
  TempDataDir dir;
  dir.write("IFILES/cursor.if0", "");
  testing_support::ProgramResult result = run_program(CHARTVIEW_BINARY, {"--cursors"}, dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.output.ends_with(" pixels, 0 cursors\n")) << result.output;
  EXPECT_TRUE(read_png(dir.path() / "IFILES/cursor.png").read);
}

}  // namespace
