// The chart picture, made by the built chartview in a temporary data
// directory from a hand-made Refdata\Col2.if1 and chart file, read back with
// libpng and compared pixel by pixel at points that the library's layout
// gives.
#include "chartview/chart_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_checks.h"
#include "chartview/chart_file.h"
#include "display/font8x8.h"
#include "test_support.h"
#include "viewer_fixtures.h"

namespace {

using testing_support::run_program;
using testing_support::TempDataDir;
using viewer::Box;
using viewer_testing::ChartBytes;
using viewer_testing::Picture;
using viewer_testing::read_png;
using viewer_testing::Rgb;
using viewer_testing::State;
using namespace viewer_testing::chart_checks;

// Z, N and state of every slot of the small chart, and what it shows.
const std::vector<State> kStates = {
    {1, 0, 0},  // 0: H-1, entry 1 (black)
    {1, 1, 0},  // 1: H-2, entry 2 (blue)
    {2, 2, 0},  // 2: He-4, entry 3 (red)
    {2, 2, 1},  // 3: its isomer, entry 4 (yellow)
    {3, 3, 0},  // 4: Li-6, empty
    {3, 4, 0},  // 5: Li-7, entry 9 (white): an assigned entry 9 is no empty slot
    {3, 4, 1},  // 6: its isomer, empty: no mark
    {4, 5, 2},  // 7: a second isomer, assigned: not drawn (OKAPIX never assigns one)
    {4, 6, 1},  // 8: an isomer without a ground state, entry 5 (orange)
    {5, 8, 0},  // 9: B-13, entry 6 (pink)
};

class SmallChart : public ::testing::Test {
 protected:
  void SetUp() override {
    ChartBytes chart(kStates.size());
    chart.header(0, "NUBASE2020");
    chart.header(1, "a header text of 25 chars and more");
    chart.header(3, "4th");
    chart.title("Decay modes");
    const std::uint8_t codes[9] = {12, 7, 13, 14, 2, 8, 10, 4, 15};
    const char* texts[9] = {"stable", "beta-", "beta+", "alpha",         "p",
                            "n",      "SF",    "IT",    "unknown 14 chr"};
    for (int k = 1; k <= 9; ++k) chart.legend(k, texts[k - 1], codes[k - 1]);
    // Texts in another order than the slots, as the source may have them.
    chart.assign(5, 9, "stable");
    chart.assign(0, 1, "stable");
    chart.assign(1, 2, "12.32 y");
    chart.assign(2, 3, "stable");
    chart.assign(3, 4, "  ");
    chart.assign(7, 8, "1 us");
    chart.assign(8, 5, "14 characters!");
    chart.assign(9, 6, "17 ms");
    dir.write("Refdata/Col2.if1", viewer_testing::col2_bytes(kStates));
    chart_bytes = chart.bytes();
    dir.write("personal/small.bin", chart_bytes);

    result = run_program(CHARTVIEW_BINARY, {"small"}, dir.path());
    picture = read_png(dir.path() / "personal/small.png");

    states = viewer::parse_nuclide_states(viewer_testing::col2_bytes(kStates)).value();
    parsed = viewer::parse_chart(chart_bytes, states).value();
    layout = viewer::layout_chart(states, parsed).value();
  }

  TempDataDir dir;
  std::string chart_bytes;
  testing_support::ProgramResult result;
  Picture picture;
  std::vector<viewer::NuclideState> states;
  viewer::Chart parsed;
  viewer::ChartLayout layout;
};

TEST_F(SmallChart, WritesAnIndexedPictureOfTheLayoutsSizeAndSaysSo) {
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "personal\\small.png written: " + std::to_string(layout.width) + " x " +
                               std::to_string(layout.height) +
                               " pixels, 10 nuclide states, 8 of them assigned\n");
  ASSERT_TRUE(picture.read);
  EXPECT_TRUE(picture.palette_based);
  EXPECT_EQ(picture.width, layout.width);
  EXPECT_EQ(picture.height, layout.height);
  EXPECT_EQ(layout.max_n, 8);
  EXPECT_EQ(layout.max_z, 5);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"Refdata", "Refdata/Col2.if1", "personal",
                                                  "personal/small.bin", "personal/small.png"}));
}

TEST_F(SmallChart, CellsShowTheirLegendColoursNAcrossZUp) {
  ASSERT_TRUE(picture.read);
  // Z upwards, N to the right.
  EXPECT_LT(layout.cell(0, 1).y, layout.cell(0, 0).y);
  EXPECT_GT(layout.cell(1, 0).x, layout.cell(0, 0).x);
  struct Case {
    int n, z;
    Rgb ground;
    Rgb centre;
  };
  const Case cases[] = {
      {0, 1, code_rgb(12), code_rgb(12)},  // entry 1 black
      {1, 1, code_rgb(7), code_rgb(7)},    // entry 2 blue
      {2, 2, code_rgb(13), code_rgb(14)},  // red, with the yellow isomer mark
      {3, 3, kEmptySlot, kEmptySlot},      // empty slot
      {4, 3, code_rgb(15), code_rgb(15)},  // entry 9 assigned; its empty isomer makes no mark
      {5, 4, kBackground, kBackground},    // only a second isomer there
      {6, 4, kBackground, code_rgb(2)},    // an isomer without its ground state
      {8, 5, code_rgb(8), code_rgb(8)},    // entry 6 pink, the far corner
      {1, 0, kBackground, kBackground},    // no state at all (off the N = Z line)
      {8, 0, kBackground, kBackground},
  };
  for (const Case& c : cases) {
    Box cell = layout.cell(c.n, c.z);
    EXPECT_EQ(ground_colour(picture, cell), c.ground) << "N " << c.n << " Z " << c.z;
    EXPECT_EQ(centre_colour(picture, layout.isomer_mark(c.n, c.z)), c.centre)
        << "N " << c.n << " Z " << c.z;
  }
  // The mark is smaller than its cell and lies inside it, centred.
  Box cell = layout.cell(2, 2);
  Box mark = layout.isomer_mark(2, 2);
  EXPECT_GT(mark.x, cell.x);
  EXPECT_LT(mark.right(), cell.right());
  EXPECT_EQ(mark.x - cell.x, cell.right() - mark.right());
  EXPECT_EQ(picture.at(mark.x - 1, mark.y), code_rgb(13));
  EXPECT_EQ(picture.at(mark.x, mark.y), code_rgb(14));
  EXPECT_EQ(picture.at(mark.right() - 1, mark.bottom() - 1), code_rgb(14));
  EXPECT_EQ(picture.at(mark.right(), mark.bottom() - 1), code_rgb(13));
  // Cells are square, with a gap between neighbours (N = 3 and Z = 3 are
  // no magic numbers, so no line runs there).
  Box plain = layout.cell(3, 3);
  EXPECT_EQ(plain.width, plain.height);
  EXPECT_EQ(picture.at(plain.right(), plain.y), kBackground);
  EXPECT_EQ(picture.at(plain.x, plain.y - 1), kBackground);
}

TEST_F(SmallChart, LegendSwatchesShowTheNineColoursBesideTheirTexts) {
  ASSERT_TRUE(picture.read);
  const int codes[9] = {12, 7, 13, 14, 2, 8, 10, 4, 15};
  const char* texts[9] = {"stable", "beta-", "beta+", "alpha",         "p",
                          "n",      "SF",    "IT",    "unknown 14 chr"};
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(centre_colour(picture, layout.swatch(k)), code_rgb(codes[k - 1])) << "entry " << k;
    expect_text(picture, layout.legend_lines[static_cast<std::size_t>(k - 1)], texts[k - 1],
                viewer::kChartTextScale, kInk, kBackground);
  }
  EXPECT_EQ(centre_colour(picture, layout.empty_swatch), kEmptySlot);
  // The legend does not hide a cell.
  for (const viewer::NuclideState& s : states) {
    EXPECT_FALSE(layout.legend_block.intersects(layout.cell(s.n, s.z)));
    EXPECT_FALSE(layout.title_block.intersects(layout.cell(s.n, s.z)));
  }
}

TEST_F(SmallChart, TitleAndHeaderTextsStandInTheBitmapFont) {
  ASSERT_TRUE(picture.read);
  expect_text(picture, layout.title_line, "Decay modes", viewer::kChartTitleScale, kInk,
              kBackground);
  const char* headers[6] = {"NUBASE2020", "a header text of 25 chars", "", "4th", "", ""};
  for (std::size_t r = 0; r < 6; ++r) {
    expect_text(picture, layout.header_lines[r], headers[r], viewer::kChartTextScale, kInk,
                kBackground);
  }
}

TEST_F(SmallChart, MagicNumbersAreMarkedAlongTheAxes) {
  ASSERT_TRUE(picture.read);
  // N = 2 and 8 and Z = 2 lie in the chart: lines bound their columns and
  // row, in the gaps beside the cells.
  for (int n : {2, 8}) {
    Box column = layout.cell(n, 0);
    EXPECT_EQ(picture.at(column.x - 1, column.y), kMagicLine) << "N " << n;
    EXPECT_EQ(picture.at(column.right(), column.y), kMagicLine) << "N " << n;
  }
  Box row = layout.cell(0, 2);
  EXPECT_EQ(picture.at(row.x, row.y - 1), kMagicLine);
  EXPECT_EQ(picture.at(row.x, row.bottom()), kMagicLine);
  // Not N = 3.
  EXPECT_EQ(picture.at(layout.cell(3, 0).right(), layout.cell(3, 0).y), kBackground);
  // The label: ink in more rows below the N = 8 column than the axis line
  // and the tick would give.
  int ink_rows = 0;
  for (int y = layout.grid.bottom(); y < layout.grid.bottom() + 40; ++y) {
    bool ink = false;
    for (int x = layout.cell(8, 0).x - 8; x < layout.cell(8, 0).right() + 8; ++x) {
      ink = ink || picture.at(x, y) == kInk;
    }
    ink_rows += ink;
  }
  EXPECT_GE(ink_rows, 12);
}

// Blocks go into empty corners of a big chart, and never over a cell.
TEST(ChartLayout, TextBlocksUseEmptyCornersOnlyWhereNoCellIs) {
  // A band along the diagonal, like the real chart: corners stay empty.
  std::vector<State> band;
  for (int z = 0; z <= 100; ++z) {
    for (int n = z; n <= z + 40; ++n) band.push_back({z, n, 0});
  }
  // A filled rectangle: no corner is free.
  std::vector<State> full;
  for (int z = 0; z <= 100; ++z) {
    for (int n = 0; n <= 140; ++n) full.push_back({z, n, 0});
  }
  struct Case {
    const char* what;
    const std::vector<State>& states;
    bool inside;
  };
  for (const Case& c : {Case{"band", band, true}, Case{"full", full, false}}) {
    std::vector<viewer::NuclideState> states =
        viewer::parse_nuclide_states(viewer_testing::col2_bytes(c.states)).value();
    ChartBytes bytes(states.size());
    for (int k = 1; k <= 9; ++k) bytes.legend(k, "class " + std::to_string(k), 12);
    bytes.title("Title");
    viewer::Chart chart = viewer::parse_chart(bytes.bytes(), states).value();
    viewer::ChartLayout layout = viewer::layout_chart(states, chart).value();
    EXPECT_EQ(layout.title_inside, c.inside) << c.what;
    EXPECT_EQ(layout.legend_inside, c.inside) << c.what;
    EXPECT_FALSE(layout.title_block.intersects(layout.legend_block)) << c.what;
    for (const viewer::NuclideState& s : states) {
      Box cell = layout.cell(s.n, s.z);
      ASSERT_FALSE(layout.title_block.intersects(cell)) << c.what << " N " << s.n << " Z " << s.z;
      ASSERT_FALSE(layout.legend_block.intersects(cell)) << c.what << " N " << s.n << " Z " << s.z;
    }
    Box everything{0, 0, layout.width, layout.height};
    for (const Box& box : {layout.grid, layout.title_block, layout.legend_block}) {
      EXPECT_TRUE(everything.contains(box.x, box.y) &&
                  everything.contains(box.right() - 1, box.bottom() - 1))
          << c.what;
    }
  }
}

// The colours that the picture tells apart must look different.
TEST(ChartPalette, NamedColoursDifferFromEachOtherAndFromTheNeutrals) {
  std::vector<viewer::Rgb> palette = viewer::chart_palette();
  ASSERT_EQ(palette.size(), 20u);
  std::vector<int> distinct = {
      1, 2, 4, 7, 8, 10, 12, 13, 14, 15, viewer::kChartBackground, viewer::kChartEmptySlot, 0};
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    for (std::size_t j = i + 1; j < distinct.size(); ++j) {
      const viewer::Rgb& a = palette[static_cast<std::size_t>(distinct[i])];
      const viewer::Rgb& b = palette[static_cast<std::size_t>(distinct[j])];
      int distance =
          std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
      EXPECT_GE(distance, 40) << "palette entries " << distinct[i] << " and " << distinct[j];
    }
  }
  for (int code = 0; code < 16; ++code) {
    const viewer::Rgb& rgb = palette[static_cast<std::size_t>(code)];
    EXPECT_EQ((Rgb{rgb.red, rgb.green, rgb.blue}), code_rgb(code)) << "code " << code;
  }
}

}  // namespace
