// The picture of a chart file: the nuclide chart as the host's 16-colour
// palette shows it, N to the right and Z upwards, one square cell per
// nuclide state of Refdata\Col2.if1.
//
// - A ground state (state 0) is a cell in the colour of its slot's legend
//   entry; an empty slot is a cell in a neutral grey.
// - An assigned first isomer (state 1) is a smaller square in the middle of
//   its ground state's cell, in the colour of its own legend entry. Empty
//   isomer slots and higher states (which OKAPIX never assigns) are not
//   drawn.
// - The magic numbers 2, 8, 20, 28, 50, 82 and 126 are labelled along the N
//   axis below and the Z axis to the left, with thin lines bounding their
//   columns and rows.
// - The title and the six header texts stand in one block, the nine legend
//   entries (a colour swatch and its text each) in another, followed by two
//   rows that explain the grey cells and the isomer mark. Each block goes
//   into an empty corner of the chart (title upper left, legend lower right)
//   when no cell is near it there, and outside the chart otherwise.
//
// Chart palette, the RGB in which each ColourCode is shown; the colour
// names are those of the chart sources:
//
//   CODE  NAME          RGB
//   1     light orange  255 200 130
//   2     orange        245 130  20
//   4     light green   150 225 110
//   7     blue           35  95 225
//   8     pink          250 150 200
//   10    green          25 145  45
//   12    black           0   0   0
//   13    red           220  30  30
//   14    yellow        255 230  40
//   15    white         255 255 255
//   0, 3, 5, 6, 9, 11 (no name)   125 125 125
//
// and, beside these: background 232 232 232, empty slot 196 196 196, text
// and axes 40 40 40, magic-number lines 150 150 150.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chartview/chart_file.h"
#include "chartview/image.h"

namespace viewer {

// Palette indices of the chart picture beside the ColourCodes 0-15.
inline constexpr std::uint8_t kChartBackground = 16;
inline constexpr std::uint8_t kChartEmptySlot = 17;
inline constexpr std::uint8_t kChartInk = 18;
inline constexpr std::uint8_t kChartMagicLine = 19;

// The palette of the chart picture: entry c (0-15) shows ColourCode c.
std::vector<Rgb> chart_palette();

// Scales of the font: every font pixel is a square of this many pixels.
inline constexpr int kChartTextScale = 2;
inline constexpr int kChartTitleScale = 3;

inline constexpr std::array<int, 7> kMagicNumbers = {2, 8, 20, 28, 50, 82, 126};

// Where everything of a chart picture lies.
struct ChartLayout {
  int width = 0;
  int height = 0;
  int max_n = 0;  // the columns are N = 0 ... max_n
  int max_z = 0;  // the rows are Z = 0 ... max_z, Z = 0 at the bottom
  int pitch = 0;  // from one cell to the next; cells are pitch - 1 wide
  Box grid;       // all cells, with the one-pixel gaps around them
  Box title_block;
  Box legend_block;
  bool title_inside = false;   // title block in the chart's upper-left corner
  bool legend_inside = false;  // legend block in the chart's lower-right corner
  // Where the texts stand, each as wide as its text.
  Box title_line;
  std::array<Box, kHeaderFieldCount> header_lines{};
  std::array<Box, kLegendEntryCount> legend_lines{};  // legend_lines[k - 1]: entry k
  std::array<Box, kLegendEntryCount> swatches{};      // swatches[k - 1]: entry k
  Box empty_swatch;                                   // explains the empty-slot grey
  Box isomer_swatch;  // explains the isomer mark (a cell with a mark)

  // The cell of nuclide (n, z). REQUIRES: 0 <= n <= max_n, 0 <= z <= max_z.
  Box cell(int n, int z) const;
  // The isomer mark inside that cell.
  Box isomer_mark(int n, int z) const;
  Box swatch(int k) const { return swatches[static_cast<std::size_t>(k - 1)]; }
};

ChartLayout layout_chart(const std::vector<NuclideState>& states, const Chart& chart);

Image draw_chart(const std::vector<NuclideState>& states, const Chart& chart,
                 const ChartLayout& layout);

}  // namespace viewer
