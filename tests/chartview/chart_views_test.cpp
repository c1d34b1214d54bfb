// The parts and sizes of the chart picture (--n, --z, --cell, -o), what
// its cells and axes say, and the vector drawing (--svg): the built
// chartview run in a temporary data directory, its PNG read back pixel by
// pixel, its SVG checked with xmllint.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chart_checks.h"
#include "chartview/chart_file.h"
#include "chartview/chart_picture.h"
#include "nuclides/elements.h"
#include "test_support.h"
#include "viewer_fixtures.h"

namespace {

using testing_support::ProgramResult;
using testing_support::run_program;
using testing_support::TempDataDir;
using viewer::Box;
using viewer_testing::ChartBytes;
using viewer_testing::Picture;
using viewer_testing::read_png;
using viewer_testing::Rgb;
using viewer_testing::State;
using namespace viewer_testing::chart_checks;

// Z = 48-52 and N = 66-74 (Cd-114 ... Te-126), an assigned isomer of Sn-121
// and H-1 far away, each with a legend entry of its own colour.
class Region : public ::testing::Test {
 protected:
  static constexpr std::uint8_t kStable = 12;    // black
  static constexpr std::uint8_t kBeta = 7;       // blue
  static constexpr std::uint8_t kHydrogen = 10;  // green
  static constexpr std::uint8_t kIsomer = 14;    // yellow

  void SetUp() override {
    states_in.push_back({1, 0, 0});
    for (int z = 48; z <= 52; ++z) {
      for (int n = 66; n <= 74; ++n) states_in.push_back({z, n, 0});
    }
    states_in.push_back({50, 71, 1});
    ChartBytes chart(states_in.size());
    chart.title("Region");
    chart.legend(1, "stable", kStable);
    chart.legend(2, "beta-", kBeta);
    chart.legend(3, "hydrogen", kHydrogen);
    chart.legend(4, "isomer", kIsomer);
    for (int k = 5; k <= 9; ++k) chart.legend(k, "unused", 15);
    for (std::size_t i = 0; i < states_in.size(); ++i) {
      const State& s = states_in[i];
      if (s.z == 1) {
        chart.assign(i, 3, "stable");
      } else if (s.state == 1) {
        chart.assign(i, 4, "55 y");
      } else if (s.z == 50 && s.n == 70) {
        chart.assign(i, 1, "stable");
      } else {
        chart.assign(i, 2, "1.5 h");
      }
    }
    bytes = chart.bytes();
    dir.write("Refdata/Col2.if1", viewer_testing::col2_bytes(states_in));
    dir.write("personal/x.bin", bytes);
    states = viewer::parse_nuclide_states(viewer_testing::col2_bytes(states_in)).value();
    parsed = viewer::parse_chart(bytes, states).value();
  }

  // Runs chartview x with options, writing to -o out.png in the data
  // directory; the picture and the layout the library gives for view.
  Picture draw(const std::vector<std::string>& options, const viewer::ChartView& view) {
    std::vector<std::string> arguments = {"x", "-o", "out.png"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    ProgramResult result = run_program(CHARTVIEW_BINARY, arguments, dir.path());
    EXPECT_EQ(result.status, 0) << result.output;
    layout = viewer::layout_chart(states, parsed, view).value();
    EXPECT_EQ(result.output, "out.png written: " + std::to_string(layout.width) + " x " +
                                 std::to_string(layout.height) +
                                 " pixels, 47 nuclide states, 47 of them assigned\n");
    return read_png(dir.path() / "out.png");
  }

  std::vector<State> states_in;
  std::string bytes;
  TempDataDir dir;
  std::vector<viewer::NuclideState> states;
  viewer::Chart parsed;
  viewer::ChartLayout layout;
};

viewer::ChartView view(int n_from, int n_to, int z_from, int z_to, int cell) {
  return {viewer::NumberRange{n_from, n_to}, viewer::NumberRange{z_from, z_to}, cell};
}

TEST_F(Region, CropsToTheRangesAndScalesToTheCellSize) {
  Picture picture =
      draw({"--n", "68-72", "--z", "49-51", "--cell", "39"}, view(68, 72, 49, 51, 39));
  ASSERT_TRUE(picture.read);
  EXPECT_EQ(picture.width, layout.width);
  EXPECT_EQ(picture.height, layout.height);
  EXPECT_EQ(layout.grid.width, 5 * 40 + 1);
  EXPECT_EQ(layout.grid.height, 3 * 40 + 1);
  Box sn120 = layout.cell(70, 50);
  EXPECT_EQ(sn120.width, 39);
  EXPECT_EQ(picture.at(sn120.x, sn120.y), code_rgb(kStable));
  EXPECT_EQ(picture.at(sn120.right() - 1, sn120.bottom() - 1), code_rgb(kStable));
  EXPECT_EQ(picture.at(sn120.right(), sn120.y), kBackground);  // the gap
  EXPECT_EQ(ground_colour(picture, layout.cell(68, 49)), code_rgb(kBeta));
  EXPECT_EQ(ground_colour(picture, layout.cell(72, 51)), code_rgb(kBeta));
  EXPECT_EQ(centre_colour(picture, layout.isomer_mark(71, 50)), code_rgb(kIsomer));
  // H-1 and the columns and rows outside the ranges are not drawn: its green
  // stands only in the legend; the legend counts what the picture shows.
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (layout.legend_block.contains(x, y)) continue;
      ASSERT_NE(picture.at(x, y), code_rgb(kHydrogen)) << x << ", " << y;
    }
  }
  EXPECT_EQ(layout.counts[1], 1);
  EXPECT_EQ(layout.counts[2], 14);
  EXPECT_EQ(layout.counts[3], 0);
  EXPECT_EQ(layout.counts[4], 1);
  expect_text(picture, layout.count_lines[2], "14", viewer::kChartTextScale, kInk, kBackground);
}

TEST_F(Region, CellsShowMassNumberAndSymbolWhereTheyFitAndTheChartsTextWhereLarger) {
  struct Case {
    int cell;
    std::vector<std::string> sn120;      // what Sn-120's cell says
    std::vector<std::string> long_text;  // and would say with a longer text
  };
  for (const Case& c :
       {Case{20, {}, {}}, Case{39, {"120", "Sn"}, {"120", "Sn"}},
        Case{50, {"120 Sn", "stable"}, {"120 Sn"}}, Case{60, {"120 Sn", "stable"}, {"120 Sn"}},
        Case{99, {"120 Sn", "stable"}, {"120 Sn", "14", "characters!"}}}) {
    SCOPED_TRACE("cell " + std::to_string(c.cell));
    std::string cell = std::to_string(c.cell);
    Picture picture =
        draw({"--n", "69-72", "--z", "49-51", "--cell", cell}, view(69, 72, 49, 51, c.cell));
    ASSERT_TRUE(picture.read);
    std::vector<viewer::TextLine> lines = viewer::cell_texts(layout, 70, 50, "stable");
    std::vector<std::string> texts;
    for (const viewer::TextLine& line : lines) texts.push_back(line.text);
    EXPECT_EQ(texts, c.sn120);
    texts.clear();
    for (const viewer::TextLine& line : viewer::cell_texts(layout, 70, 50, "14 characters!")) {
      texts.push_back(line.text);
    }
    EXPECT_EQ(texts, c.long_text);
    // White on black, in the font, inside the cell; the rest of the cell
    // keeps its colour, and nothing spills out of it.
    Box sn120 = layout.cell(70, 50);
    std::set<std::pair<int, int>> ink;
    for (const viewer::TextLine& line : lines) {
      EXPECT_TRUE(sn120.contains(line.box.x, line.box.y) &&
                  sn120.contains(line.box.right() - 1, line.box.bottom() - 1));
      expect_text(picture, line.box, line.text, 1, code_rgb(15), code_rgb(kStable));
      for (int y = line.box.y; y < line.box.bottom(); ++y) {
        for (int x = line.box.x; x < line.box.right(); ++x) ink.insert({x, y});
      }
    }
    for (int y = sn120.y - 1; y <= sn120.bottom(); ++y) {
      for (int x = sn120.x - 1; x <= sn120.right(); ++x) {
        if (ink.count({x, y})) continue;
        if (sn120.contains(x, y)) {
          ASSERT_EQ(picture.at(x, y), code_rgb(kStable)) << x << ", " << y;
        } else {  // the gap, where Z = 50's magic lines run above and below
          Rgb gap = picture.at(x, y);
          ASSERT_TRUE(gap == kBackground || gap == kMagicLine) << x << ", " << y << ": " << gap;
        }
      }
    }
    // Beside an isomer mark the texts leave the mark whole; dark ink on yellow.
    for (const viewer::TextLine& line : viewer::cell_texts(layout, 71, 50, "1.5 h")) {
      EXPECT_FALSE(line.box.intersects(layout.isomer_mark(71, 50))) << line.text;
      expect_text(picture, line.box, line.text, 1, code_rgb(15), code_rgb(kBeta));
    }
    EXPECT_EQ(centre_colour(picture, layout.isomer_mark(71, 50)), code_rgb(kIsomer));
  }
}

// Ink in box of the picture.
bool has_ink(const Picture& picture, const Box& box) {
  for (int y = box.y; y < box.bottom(); ++y) {
    for (int x = box.x; x < box.right(); ++x) {
      if (picture.at(x, y) == kInk) return true;
    }
  }
  return false;
}

TEST_F(Region, TicksEveryTenSymbolsInEveryRowAndTheNEqualsZLine) {
  Picture picture =
      draw({"--n", "48-72", "--z", "48-52", "--cell", "19"}, view(48, 72, 48, 52, 19));
  ASSERT_TRUE(picture.read);
  const Box& grid = layout.grid;
  // Above the grid: numbers over N = 50, 60, 70 only.
  for (int n = 48; n <= 72; ++n) {
    Box column = layout.cell(n, 52);
    Box above{column.centre_x() - 2, grid.y - 30, 5, 26};
    EXPECT_EQ(has_ink(picture, above), n % 10 == 0) << "N " << n;
  }
  // Right of the grid: the number of Z = 50 only.
  for (int z = 48; z <= 52; ++z) {
    Box row = layout.cell(72, z);
    Box right{grid.right() + 12, row.centre_y() - 1, 30, 3};
    EXPECT_EQ(has_ink(picture, right), z == 50) << "Z " << z;
  }
  // Left of the grid, each row's element symbol, right-aligned.
  const char* symbols[] = {"Cd", "In", "Sn", "Sb", "Te"};
  for (int z = 48; z <= 52; ++z) {
    Box row = layout.cell(48, z);
    Box symbol{grid.x - 3 - 2 - 16, row.centre_y() - 4 + 1, 16, 8};
    expect_text(picture, symbol, symbols[z - 48], 1, kInk, kBackground);
  }
  // The N = Z line runs through the empty cells (n, n), below drawn ones
  // (in a part of the chart too small for the title block inside it).
  picture = draw({"--n", "48-53", "--z", "48-52", "--cell", "9"}, view(48, 53, 48, 52, 9));
  ASSERT_FALSE(layout.title_inside);
  for (int n = 48; n <= 52; ++n) {
    EXPECT_EQ(centre_colour(picture, layout.cell(n, n)), kMagicLine) << n;
    EXPECT_EQ(centre_colour(picture, layout.cell(n + 1, n)), kBackground) << n;
  }
}

TEST_F(Region, SmallCellsThinTheSymbolsAndTicksSoThatTheyNeverOverlap) {
  struct Case {
    int cell;
    int symbol_step;
    int tick_step;
  };
  for (const Case& c : {Case{39, 1, 10}, Case{9, 1, 10}, Case{4, 2, 20}, Case{3, 5, 20}}) {
    viewer::ChartLayout l =
        viewer::layout_chart(states, parsed, {std::nullopt, std::nullopt, c.cell}).value();
    EXPECT_EQ(l.symbol_step, c.symbol_step) << c.cell;
    EXPECT_EQ(l.tick_step, c.tick_step) << c.cell;
    EXPECT_GE(l.symbol_step * l.pitch, 8 * l.symbol_scale + 1) << c.cell;
    EXPECT_GE(l.tick_step * l.pitch, 3 * 16 + 8) << c.cell;
  }
}

TEST_F(Region, TheVectorDrawingIsValidXmlWithOneElementPerDrawnStateAndNoScript) {
  ProgramResult result = run_program(
      CHARTVIEW_BINARY, {"--svg", "X", "--n", "68-72", "--z", "49-51", "--cell", "39"}, dir.path());
  ASSERT_EQ(result.status, 0) << result.output;
  layout = viewer::layout_chart(states, parsed, view(68, 72, 49, 51, 39)).value();
  EXPECT_EQ(result.output, "personal\\X.svg written: " + std::to_string(layout.width) + " x " +
                               std::to_string(layout.height) +
                               " pixels, 47 nuclide states, 47 of them assigned\n");
  const std::string svg = (dir.path() / "personal/X.svg").string();
  if (!std::filesystem::exists("/usr/bin/xmllint")) GTEST_SKIP() << "xmllint is not installed";
  ProgramResult lint = run_program("/usr/bin/xmllint", {"--noout", svg}, dir.path(), {}, true);
  EXPECT_EQ(lint.status, 0) << lint.output;
  auto xpath = [&](const std::string& expression) {
    ProgramResult r = run_program("/usr/bin/xmllint", {"--xpath", expression, svg}, dir.path());
    EXPECT_EQ(r.status, 0) << expression;
    while (!r.output.empty() && r.output.back() == '\n') r.output.pop_back();
    return r.output;
  };
  const std::string rect = "//*[local-name()='rect']";
  EXPECT_EQ(xpath("count(" + rect + "[@data-z])"), "16");  // 5 x 3 ground states, 1 isomer
  EXPECT_EQ(xpath("count(//*[local-name()='script'])"), "0");
  EXPECT_EQ(xpath("string(" + rect + "[@data-z='50'][@data-n='70'][@data-state='0']/*)"),
            "Sn-120 (tin), Z = 50, N = 70, ground state; legend: stable; text: stable");
  EXPECT_EQ(xpath("string(" + rect + "[@data-z='50'][@data-n='71'][@data-state='1']/*)"),
            "Sn-121m (tin), Z = 50, N = 71, isomer; legend: isomer; text: 55 y");
  // Where the PNG has the cell.
  Box sn120 = layout.cell(70, 50);
  EXPECT_EQ(xpath("concat(" + rect + "[@data-z='50'][@data-n='70']/@x, ' ', " + rect +
                  "[@data-z='50'][@data-n='70']/@y, ' ', " + rect +
                  "[@data-z='50'][@data-n='70']/@width)"),
            std::to_string(sn120.x) + " " + std::to_string(sn120.y) + " 39");
  // The title and the cells' labels are kept as text.
  EXPECT_EQ(xpath("string(/*[local-name()='svg']/*[local-name()='title'])"), "Region");
  EXPECT_NE(xpath("count(//*[local-name()='text'][.='120'])"), "0");
}

}  // namespace

namespace {

// For every cell size: the isomer mark in the middle, and the mass number
// and symbol from 39 pixels on, never below, never over the mark.
TEST_F(Region, EveryCellSizeCentresTheIsomerMarkAndLabelsFromThirtyNinePixels) {
  for (int size = viewer::kMinCell; size <= viewer::kMaxCell; ++size) {
    viewer::ChartLayout l =
        viewer::layout_chart(states, parsed, view(70, 71, 50, 50, size)).value();
    Box cell = l.cell(71, 50);
    Box mark = l.isomer_mark(71, 50);
    EXPECT_EQ(mark.x - cell.x, cell.right() - mark.right()) << size;
    EXPECT_EQ(mark.y - cell.y, cell.bottom() - mark.bottom()) << size;
    EXPECT_GE(mark.width, size / 2) << size;
    std::vector<viewer::TextLine> lines = viewer::cell_texts(l, 71, 50, "1.5 h");
    EXPECT_EQ(lines.empty(), size < 39) << size;
    for (const viewer::TextLine& line : lines) {
      EXPECT_FALSE(line.box.intersects(mark)) << size << " " << line.text;
      EXPECT_TRUE(cell.contains(line.box.x, line.box.y) &&
                  cell.contains(line.box.right() - 1, line.box.bottom() - 1))
          << size << " " << line.text;
    }
  }
}

}  // namespace

namespace {

// The element table agrees with the symbols of the bundled nuclide data,
// for every Z it holds, and is found back from a symbol in any letter case.
TEST(Elements, SymbolsAgreeWithTheBundledNuclideData) {
  std::istringstream csv(
      testing_support::read_file(std::string(COMPANIONS_SOURCE_DIR) + "/tools/data/nuclides.csv"));
  std::string line;
  std::getline(csv, line);  // A,Z,N,state,symbol,...
  std::set<int> seen;
  while (std::getline(csv, line)) {
    std::vector<std::string> fields;
    std::stringstream row(line);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    ASSERT_GE(fields.size(), 5u) << line;
    int z = std::stoi(fields[1]);
    if (!seen.insert(z).second) continue;
    EXPECT_EQ(nuclides::element_symbol(z), fields[4]) << "Z " << z;
    std::string lower = fields[4];
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(nuclides::element_z(fields[4]), z) << fields[4];
    EXPECT_EQ(nuclides::element_z(lower), lower == "n" ? 0 : z) << lower;
  }
  EXPECT_EQ(seen.size(), 119u);
  EXPECT_EQ(nuclides::element_name(50), "tin");
  EXPECT_EQ(nuclides::element_symbol(119), "?");
  EXPECT_EQ(nuclides::element_z("Xx"), std::nullopt);
  EXPECT_EQ(nuclides::element_z("N"), 7);  // nitrogen, not the neutron
  EXPECT_EQ(nuclides::element_z("NB"), 41);
}

}  // namespace

namespace {

// Bytes above 127 in the chart's texts are the host's code page 437: the
// micro sign 0xE6 and the degree sign 0xF8 are drawn with their glyphs in
// the picture and written as those characters in the drawing and the page;
// a control byte, which XML cannot hold, as U+FFFD.
TEST_F(Region, TextsAreCodePage437InThePictureTheDrawingAndThePage) {
  ChartBytes chart(states_in.size());
  chart.title("Region \xE6");
  chart.legend(1, "1 \xE6s or less", kStable);
  for (int k = 2; k <= 9; ++k) chart.legend(k, "other", kBeta);
  for (std::size_t i = 0; i < states_in.size(); ++i) {
    const State& s = states_in[i];
    chart.assign(i, s.z == 50 && s.n == 70 ? 1 : 2,
                 s.z == 50 && s.n == 70 ? "1 \xE6s 20\xF8"
                 : s.z == 50            ? "a\x01z"
                                        : "1 h");
  }
  dir.write("personal/x.bin", chart.bytes());
  parsed = viewer::parse_chart(chart.bytes(), states).value();

  Picture picture =
      draw({"--n", "69-71", "--z", "49-51", "--cell", "99"}, view(69, 71, 49, 51, 99));
  ASSERT_TRUE(picture.read);
  std::vector<viewer::TextLine> lines = viewer::cell_texts(layout, 70, 50, "1 \xE6s 20\xF8");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "1 \xE6s 20\xF8");
  expect_text(picture, lines[1].box, lines[1].text, 1, code_rgb(15), code_rgb(kStable));

  ASSERT_EQ(run_program(CHARTVIEW_BINARY, {"--svg", "x"}, dir.path()).status, 0);
  ASSERT_EQ(run_program(CHARTVIEW_BINARY, {"--html", "x"}, dir.path()).status, 0);
  if (!std::filesystem::exists("/usr/bin/xmllint")) GTEST_SKIP() << "xmllint is not installed";
  const std::string svg = (dir.path() / "personal/x.svg").string();
  ProgramResult lint = run_program("/usr/bin/xmllint", {"--noout", svg}, dir.path(), {}, true);
  EXPECT_EQ(lint.status, 0) << lint.output;
  auto xpath = [&](const std::string& expression) {
    ProgramResult r = run_program("/usr/bin/xmllint", {"--xpath", expression, svg}, dir.path());
    while (!r.output.empty() && r.output.back() == '\n') r.output.pop_back();
    return r.output;
  };
  const std::string sn120 = "//*[local-name()='rect'][@data-z='50'][@data-n='70']";
  EXPECT_EQ(xpath("string(" + sn120 + "/@data-text)"), "1 µs 20°");
  EXPECT_EQ(xpath("string(" + sn120 + "/*)"),
            "Sn-120 (tin), Z = 50, N = 70, ground state; legend: 1 µs or less; text: 1 µs 20°");
  EXPECT_EQ(xpath("string(//*[local-name()='rect'][@data-z='50'][@data-n='71']/@data-text)"),
            "a\xEF\xBF\xBDz");
  EXPECT_EQ(xpath("string(/*[local-name()='svg']/*[local-name()='title'])"), "Region µ");
  const std::string page = dir.read("personal/x.html");
  EXPECT_NE(page.find("\"1 µs 20°\""), std::string::npos);
  EXPECT_NE(page.find("\"text\":\"1 µs or less\""), std::string::npos);
  EXPECT_NE(page.find("<h1>Region µ</h1>"), std::string::npos);
}

// An untitled chart's page is headed by its name as the user typed it
// (UTF-8), not read as the host's code page.
TEST_F(Region, AnUntitledChartsPageIsHeadedByItsNameAsTyped) {
  ChartBytes chart(states_in.size());
  for (int k = 1; k <= 9; ++k) chart.legend(k, "class", kBeta);
  dir.write("personal/z\xC3\xBCrich.bin", chart.bytes());
  ASSERT_EQ(run_program(CHARTVIEW_BINARY, {"--html", "z\xC3\xBCrich"}, dir.path()).status, 0);
  const std::string page = dir.read("personal/z\xC3\xBCrich.html");
  EXPECT_NE(page.find("<h1>zürich</h1>"), std::string::npos);
  EXPECT_NE(page.find("<title>zürich - chartview zürich</title>"), std::string::npos);
}

}  // namespace
