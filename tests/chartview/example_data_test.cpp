// The bundled example data directory, as the example run uses it: OKAPIX
// compiles the example chart source, chartview draws the chart and the
// example cursor file, the same bytes each time.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"
#include "viewer_fixtures.h"

namespace {

TEST(ExampleData, GivesAChartPictureOfSensibleSizeAndACursorSheet) {
  testing_support::TempDataDir dir;
  std::filesystem::copy(std::filesystem::path(COMPANIONS_SOURCE_DIR) / "examples/data", dir.path(),
                        std::filesystem::copy_options::recursive);
  ASSERT_EQ(testing_support::run_program(OKAPIX_BINARY, {"decay"}, dir.path()).status, 0);

  testing_support::ProgramResult chart =
      testing_support::run_program(CHARTVIEW_BINARY, {"decay"}, dir.path());
  EXPECT_EQ(chart.status, 0) << chart.output;
  viewer_testing::Picture picture = viewer_testing::read_png(dir.path() / "personal/decay.png");
  ASSERT_TRUE(picture.read);
  EXPECT_GE(picture.width, 1200);
  EXPECT_LE(picture.width, 2000);
  EXPECT_LT(picture.height, picture.width);

  testing_support::ProgramResult sheet =
      testing_support::run_program(CHARTVIEW_BINARY, {"--cursors"}, dir.path());
  EXPECT_EQ(sheet.status, 0) << sheet.output;
  EXPECT_TRUE(sheet.output.ends_with(" pixels, 6 cursors\n")) << sheet.output;
  EXPECT_TRUE(viewer_testing::read_png(dir.path() / "IFILES/cursor.png").read);

  // Drawn again in another directory, every picture is the same, byte for
  // byte.
  testing_support::TempDataDir again;
  std::filesystem::copy(dir.path(), again.path(), std::filesystem::copy_options::recursive);
  for (const char* path : {"personal/decay.png", "IFILES/cursor.png"}) {
    std::filesystem::remove(again.path() / path);
  }
  ASSERT_EQ(testing_support::run_program(CHARTVIEW_BINARY, {"decay"}, again.path()).status, 0);
  ASSERT_EQ(testing_support::run_program(CHARTVIEW_BINARY, {"--cursors"}, again.path()).status, 0);
  for (const char* path : {"personal/decay.png", "IFILES/cursor.png"}) {
    EXPECT_TRUE(dir.read(path) == again.read(path)) << path;
  }
}

}  // namespace
