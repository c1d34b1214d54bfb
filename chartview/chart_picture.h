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
//   columns and rows. Ticks with numbers every 10 (or every 20, 50, 100
//   where cells are too small for that) run along the top and the right of
//   the grid; the element symbols stand between the Z axis and the grid, in
//   every row where they fit, else in every other (or fifth, or tenth).
// - A thin line runs where N = Z, below the cells.
// - Where cells are large enough, a ground-state cell shows its mass number
//   above the middle and its element symbol below it ("120 Sn" in one line
//   above it where that fits), and where larger still the chart's text for
//   it below; each text only where it fits whole, never over the isomer
//   mark, never outside its cell.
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
#include <optional>
#include <string>
#include <vector>

#include "chartview/chart_file.h"
#include "chartview/image.h"
#include "formats/chart_file.h"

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

// A range of neutron or proton numbers, both ends included.
struct NumberRange {
  int from = 0;
  int to = 0;
};

// What part of the chart the picture shows, and how large: by default every
// nuclide drawn, from N = 0 and Z = 0, in cells sized to the whole chart.
struct ChartView {
  std::optional<NumberRange> n;
  std::optional<NumberRange> z;
  int cell = 0;  // cell width in pixels; 0 picks one
};

inline constexpr int kMinCell = 3;
inline constexpr int kMaxCell = 200;
// No picture is larger than this on a side.
inline constexpr int kMaxPictureSide = 20000;

// A line of text in the bitmap font at scale 1.
struct TextLine {
  Box box;  // as wide as text
  std::string text;
};

// Where everything of a chart picture lies.
struct ChartLayout {
  int width = 0;
  int height = 0;
  int min_n = 0;  // the columns are N = min_n ... max_n
  int max_n = 0;
  int min_z = 0;  // the rows are Z = min_z ... max_z, the lowest at the bottom
  int max_z = 0;
  int pitch = 0;         // from one cell to the next; cells are pitch - 1 wide
  int tick_step = 10;    // numbers along the top and right every tick_step
  int symbol_step = 1;   // element symbols in every symbol_step-th row
  int symbol_scale = 1;  // of the element symbols' font
  Box grid;              // all cells, with the one-pixel gaps around them
  Box title_block;
  Box legend_block;
  bool title_inside = false;   // title block in the chart's upper-left corner
  bool legend_inside = false;  // legend block in the chart's lower-right corner
  // Where the texts stand, each as wide as its text.
  Box title_line;
  std::array<Box, formats::kHeaderFieldCount> header_lines{};
  std::array<Box, formats::kLegendEntryCount> legend_lines{};  // legend_lines[k - 1]: entry k
  std::array<Box, formats::kLegendEntryCount> swatches{};      // swatches[k - 1]: entry k
  // Number of the nuclide states drawn of each legend entry, counts[0] of
  // the empty slots, and where they stand at the end of their rows.
  std::array<int, formats::kLegendEntryCount + 1> counts{};
  std::array<Box, formats::kLegendEntryCount + 1> count_lines{};
  Box empty_swatch;   // explains the empty-slot grey
  Box isomer_swatch;  // explains the isomer mark (a cell with a mark)

  // True when (n, z) is a cell of the picture.
  bool shows(int n, int z) const { return n >= min_n && n <= max_n && z >= min_z && z <= max_z; }
  // The cell of nuclide (n, z). REQUIRES: shows(n, z).
  Box cell(int n, int z) const;
  // The isomer mark inside that cell.
  Box isomer_mark(int n, int z) const;
  Box swatch(int k) const { return swatches[static_cast<std::size_t>(k - 1)]; }
};

// The layout for view; refused for a view whose picture would be larger than
// kMaxPictureSide on a side.
Checked<ChartLayout> layout_chart(const std::vector<NuclideState>& states, const Chart& chart,
                                  const ChartView& view = {});

// True when state i is drawn in the picture of layout: a ground state or an
// assigned first isomer inside the view, and not hidden by a lower slot of
// the same cell and kind.
std::vector<bool> drawn_states(const std::vector<NuclideState>& states, const Chart& chart,
                               const ChartLayout& layout);

// The texts that a ground-state cell (n, z) shows: its mass number and
// element symbol, and the chart's text for it; empty where the cell is too
// small. The boxes lie inside the cell and off its isomer mark.
std::vector<TextLine> cell_texts(const ChartLayout& layout, int n, int z,
                                 std::string_view chart_text);

// The palette index of text that stands on colour: the ink, or white on
// dark colours.
std::uint8_t text_colour_on(std::uint8_t colour);

// What the chart picture is drawn on: the PNG's pixels or a vector
// drawing. Colours are palette indices of chart_palette().
class ChartCanvas {
 public:
  virtual ~ChartCanvas() = default;
  virtual void fill(const Box& box, std::uint8_t colour) = 0;
  // As Image::text and Image::text_upwards.
  virtual void text(int x, int y, std::string_view text, std::uint8_t colour, int scale) = 0;
  virtual void text_upwards(int x, int y, std::string_view text, std::uint8_t colour,
                            int scale) = 0;
  // A text inside a ground state's cell (its mass number and symbol, the
  // chart's text): as text() unless a canvas draws them its own way.
  virtual void cell_text(int x, int y, std::string_view text, std::uint8_t colour, int scale) {
    this->text(x, y, text, colour, scale);
  }
  // The pixels (x + i, y - i) for i = 0 ... length - 1.
  virtual void diagonal(int x, int y, int length, std::uint8_t colour) = 0;
  // The cell or isomer mark of state slot.
  virtual void nuclide(std::size_t slot, const Box& box, std::uint8_t colour) {
    (void)slot;
    fill(box, colour);
  }
  // Around the swatch and text of legend entry k (1-9; 0 for the empty
  // slots' row).
  virtual void begin_legend_entry(int k) { (void)k; }
  virtual void end_legend_entry() {}
  // Around the title block: its panel, the title, the header lines.
  virtual void begin_title_block() {}
  virtual void end_title_block() {}

  void frame(const Box& box, std::uint8_t colour);
};

void draw_chart(const std::vector<NuclideState>& states, const Chart& chart,
                const ChartLayout& layout, ChartCanvas& canvas);
Image draw_chart(const std::vector<NuclideState>& states, const Chart& chart,
                 const ChartLayout& layout);

// The palette index of a slot's colour: its legend entry's, or the grey of
// an empty slot.
std::uint8_t slot_colour(const Chart& chart, const Slot& slot);

// Mass number, element and state of a nuclide state: "Sn-120", "Sn-120m"
// (m2 ... for higher isomers).
std::string nuclide_name(const NuclideState& state);

}  // namespace viewer
