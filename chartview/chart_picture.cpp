// The picture of a chart file; see chart_picture.h.
#include "chartview/chart_picture.h"

#include <algorithm>
#include <string>

#include "chartview/messages.h"
#include "common/fill.h"
#include "nuclides/elements.h"

namespace viewer {
namespace {

// Pixels left free at all four edges of the picture, and also between the chart and a title or
// legend block that stands outside the grid.
constexpr int kMargin = 16;
constexpr int kTextScale = kChartTextScale;
constexpr int kTitleScale = kChartTitleScale;
constexpr int kPadding = 12;      // inside a block, around its contents
constexpr int kLineGap = 4;       // between lines of text
constexpr int kSwatchWidth = 32;  // legend swatch
constexpr int kSwatchGap = 10;    // between a swatch and its text
constexpr int kTick = 5;          // length of an axis tick
// layout_chart reserves the room for the axes by the same gaps with which draw_axes draws them. A
// change to the tick and label sums, including the plain 4 and 8 in them, has to be made in both.
constexpr int kAxisGap = 3;       // between the grid and an axis line
constexpr int kLabelGap = 4;      // between a tick and its number
// The bounds hold for the automatic pitch; a cell size given in the view goes past them. Both are
// even, so rounding down to an even pitch cannot leave the range.
constexpr int kMinPitch = 10;
constexpr int kMaxPitch = 40;
constexpr int kWidthGoal = 1500;  // cells of a full chart fit about this
constexpr int kHeightGoal = 1100;
constexpr int kGlyph = 8;  // a glyph of the font at scale 1

constexpr std::string_view kNCaption = "N (neutron number)";
constexpr std::string_view kZCaption = "Z (proton number)";
// Measured by legend_text_width and drawn by draw_chart, so the legend's column follows a change
// of wording.
constexpr std::string_view kEmptyText = "not assigned";
constexpr std::string_view kIsomerText = "isomer (inner)";

// Rows of the legend block: the nine entries, a gap, the two explanations.
constexpr int kLegendRowPitch = 16 + 8;
constexpr int kExplanationGap = 10;

// A ground state gets a cell even when it is not assigned, the first isomer only when it is, and
// higher isomers get none. drawn_states relies on this: it keeps two flags a cell and uses the
// state number, 0 or 1, as an index.
bool drawn_as_cell(const NuclideState& state, const Slot& slot) {
  return state.state == 0 || (state.state == 1 && slot.assigned);
}

// Rounds a positive value down, 25 to 24. An even pitch gives cells of odd width, pitch - 1, which
// have a middle pixel for ticks and marks.
int lowest_even(int value) { return value - value % 2; }

Box expanded(const Box& box, int by) {
  return {box.x - by, box.y - by, box.width + 2 * by, box.height + 2 * by};
}

// Widest number of up to three digits.
int number_width() { return text_width("000", kTextScale); }

// Columns between the Z axis line and the grid: the element symbols.
int symbol_column(int symbol_scale) { return text_width("Og", symbol_scale) + 4; }

// Number of header lines that the title block shows: up to the last one
// that is not empty.
std::size_t shown_header_lines(const Chart& chart) {
  // Counting from the end keeps an empty line that has a filled one after it: with only the first
  // and third lines filled the result is 3, and the second keeps its row.
  std::size_t count = formats::kHeaderFieldCount;
  while (count > 0 && chart.header[count - 1].empty()) --count;
  return count;
}

// Width of the title block's contents and its height, padding included.
Box title_size(const Chart& chart) {
  int width = text_width(chart.title, kTitleScale);
  for (const std::string& line : chart.header) {
    width = std::max(width, text_width(line, kTextScale));
  }
  // The height follows the steps of place_title_lines: a double gap under the title, then each
  // line with a gap, less the gap after the last. Three lines of height h add 8 + 3 * (h + 4) - 4
  // = 3h + 16.
  int height = text_height(kTitleScale);
  std::size_t lines = shown_header_lines(chart);
  if (lines > 0) {
    height +=
        2 * kLineGap + static_cast<int>(lines) * (text_height(kTextScale) + kLineGap) - kLineGap;
  }
  return {0, 0, width + 2 * kPadding, height + 2 * kPadding};
}

// Width of the legend's text column.
int legend_text_width(const Chart& chart) {
  int text = std::max(text_width(kEmptyText, kTextScale), text_width(kIsomerText, kTextScale));
  for (const LegendEntry& entry : chart.legend) {
    text = std::max(text, text_width(entry.text, kTextScale));
  }
  return text;
}

// Includes counts[0], the states not assigned. The counts must be filled in before this is asked,
// or the column would be sized for zeros.
int count_width(const ChartLayout& layout) {
  int width = 0;
  for (int count : layout.counts) {
    width = std::max(width, text_width(std::to_string(count), kTextScale));
  }
  return width;
}

// The size alone; layout_chart sets the position. Eleven rows of pitch 24 make 264, less the free
// space under the last row, plus the gap of 10: 250 + h for text of height h, which is where the
// last row of place_legend_rows ends.
Box legend_size(const Chart& chart, const ChartLayout& layout) {
  int rows = static_cast<int>(formats::kLegendEntryCount) + 2;
  int height =
      rows * kLegendRowPitch - (kLegendRowPitch - text_height(kTextScale)) + kExplanationGap;
  return {0, 0,
          kSwatchWidth + kSwatchGap + legend_text_width(chart) + kSwatchGap + count_width(layout) +
              2 * kPadding,
          height + 2 * kPadding};
}

// True when block, given in the layout's coordinates, lies inside the grid
// and keeps a cell's width away from every cell that is drawn.
bool fits_inside(const ChartLayout& layout, const Box& block,
                 const std::vector<NuclideState>& states, const Chart& chart) {
  // The block must stay a pitch away from the grid's edges as well. Block and grid only need the
  // same origin, so the test works while the grid still lies provisionally at y = 0.
  const Box& grid = layout.grid;
  if (block.x < grid.x + layout.pitch || block.y < grid.y + layout.pitch ||
      block.right() > grid.right() - layout.pitch ||
      block.bottom() > grid.bottom() - layout.pitch) {
    return false;
  }
  Box keep_off = expanded(block, layout.pitch);
  // Slot i belongs to state i. Two states sharing a cell need no special care here, since both
  // give the same box.
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (drawn_as_cell(states[i], chart.slots[i]) && layout.shows(states[i].n, states[i].z) &&
        layout.cell(states[i].n, states[i].z).intersects(keep_off)) {
      return false;
    }
  }
  return true;
}

// Call it once title_block has its final place, because the lines are stored in absolute
// coordinates. All header fields get a box; those after the last filled one hold no text, and
// title_size leaves no room for them.
void place_title_lines(ChartLayout& layout, const Chart& chart) {
  int x = layout.title_block.x + kPadding;
  int y = layout.title_block.y + kPadding;
  layout.title_line = {x, y, text_width(chart.title, kTitleScale), text_height(kTitleScale)};
  y += text_height(kTitleScale) + 2 * kLineGap;
  for (std::size_t r = 0; r < formats::kHeaderFieldCount; ++r) {
    layout.header_lines[r] = {x, y, text_width(chart.header[r], kTextScale),
                              text_height(kTextScale)};
    y += text_height(kTextScale) + kLineGap;
  }
}

// Needs the final legend_block and the finished counts, as the numbers are aligned by their width.
// Its row steps must agree with the height that legend_size computes.
void place_legend_rows(ChartLayout& layout, const Chart& chart) {
  int x = layout.legend_block.x + kPadding;
  int y = layout.legend_block.y + kPadding;
  // Counts right-aligned in their column.
  int count_right = layout.legend_block.right() - kPadding;
  auto count_box = [&](int k, int row_y) {
    int width = text_width(std::to_string(layout.counts[static_cast<std::size_t>(k)]), kTextScale);
    return Box{count_right - width, row_y, width, text_height(kTextScale)};
  };
  for (std::size_t k = 0; k < formats::kLegendEntryCount; ++k) {
    layout.swatches[k] = {x, y, kSwatchWidth, text_height(kTextScale)};
    layout.legend_lines[k] = {x + kSwatchWidth + kSwatchGap, y,
                              text_width(chart.legend[k].text, kTextScale),
                              text_height(kTextScale)};
    // Legend entries are numbered from 1 and counts[0] is for states not assigned, so the counts
    // run one ahead of the swatches and text lines, which start at 0.
    layout.count_lines[k + 1] = count_box(static_cast<int>(k + 1), y);
    y += kLegendRowPitch;
  }
  y += kExplanationGap;
  layout.empty_swatch = {x, y, kSwatchWidth, text_height(kTextScale)};
  layout.count_lines[0] = count_box(0, y);
  y += kLegendRowPitch;
  // A square as high as the text, centred in the width of the swatches above it.
  layout.isomer_swatch = {x + (kSwatchWidth - text_height(kTextScale)) / 2, y,
                          text_height(kTextScale), text_height(kTextScale)};
}

// The smallest of 1, 2, 5, 10, 20, 50, 100 ... (times unit) whose span of
// pitch-wide steps holds need pixels.
int step_for(int pitch, int need, int unit) {
  // With pitch 10, need 56 and unit 1, the steps 1, 2 and 5 span 10, 20 and 50 pixels, too few; 10
  // spans 100 and is returned. With unit 10 the first step already spans 100, so the result is 10
  // as well.
  for (int step : {1, 2, 5, 10, 20, 50, 100, 200, 500}) {
    if (step * unit * pitch >= need) return step * unit;
  }
  return 1000;
}

// First multiple of step at or above from.
int first_multiple(int from, int step) { return (from + step - 1) / step * step; }

// Magic numbers below and left, ticks every tick_step above and right, the
// element symbols beside the Z axis.
void draw_axes(ChartCanvas& canvas, const ChartLayout& layout) {
  const Box& grid = layout.grid;
  int axis_x = grid.x - kAxisGap - symbol_column(layout.symbol_scale);
  int axis_y = grid.bottom() + kAxisGap - 1;
  // Runs past the grid by kAxisGap so that its last pixel meets the horizontal axis line at
  // axis_y.
  canvas.fill({axis_x, grid.y, 1, grid.bottom() + kAxisGap - grid.y}, kChartInk);
  canvas.fill({axis_x, axis_y, grid.right() - axis_x, 1}, kChartInk);
  const int label_height = text_height(kTextScale);
  // Each number is tested against N and Z separately, so in a view of part of the chart it may
  // mark a column, a row, both or neither.
  for (int magic : kMagicNumbers) {
    std::string label = std::to_string(magic);
    if (magic >= layout.min_n && magic <= layout.max_n) {
      Box column = layout.cell(magic, layout.min_z);
      // A cell starts one pixel after its grid line, so x - 1 and right() are the two grid lines
      // that enclose the column. The extra pixel in the grid's width holds the line after the last
      // column.
      canvas.fill({column.x - 1, grid.y, 1, grid.height}, kChartMagicLine);
      canvas.fill({column.right(), grid.y, 1, grid.height}, kChartMagicLine);
      canvas.fill({column.centre_x(), axis_y + 1, 1, kTick}, kChartInk);
      canvas.text(column.centre_x() + 1 - text_width(label, kTextScale) / 2, axis_y + kTick + 4,
                  label, kChartInk, kTextScale);
    }
    if (magic >= layout.min_z && magic <= layout.max_z) {
      Box row = layout.cell(layout.min_n, magic);
      canvas.fill({grid.x, row.y - 1, grid.width, 1}, kChartMagicLine);
      canvas.fill({grid.x, row.bottom(), grid.width, 1}, kChartMagicLine);
      canvas.fill({axis_x - kTick, row.centre_y(), kTick, 1}, kChartInk);
      canvas.text(axis_x - kTick - 4 - text_width(label, kTextScale),
                  row.centre_y() - label_height / 2 + 1, label, kChartInk, kTextScale);
    }
  }
  // The scales along the top and the right.
  int top_y = grid.y - kAxisGap;
  int right_x = grid.right() + kAxisGap - 1;
  canvas.fill({grid.x, top_y, right_x + 1 - grid.x, 1}, kChartInk);
  canvas.fill({right_x, top_y, 1, grid.bottom() - top_y}, kChartInk);
  // Ticks fall on multiples of the step, not on the view's first column: from 37 with step 10 the
  // first is (37 + 9) / 10 * 10 = 40.
  for (int n = first_multiple(layout.min_n, layout.tick_step); n <= layout.max_n;
       n += layout.tick_step) {
    Box column = layout.cell(n, layout.min_z);
    std::string label = std::to_string(n);
    canvas.fill({column.centre_x(), top_y - kTick, 1, kTick}, kChartInk);
    canvas.text(column.centre_x() + 1 - text_width(label, kTextScale) / 2,
                top_y - kTick - kLabelGap - label_height, label, kChartInk, kTextScale);
  }
  for (int z = first_multiple(layout.min_z, layout.tick_step); z <= layout.max_z;
       z += layout.tick_step) {
    Box row = layout.cell(layout.min_n, z);
    canvas.fill({right_x + 1, row.centre_y(), kTick, 1}, kChartInk);
    canvas.text(right_x + 1 + kTick + kLabelGap, row.centre_y() - label_height / 2 + 1,
                std::to_string(z), kChartInk, kTextScale);
  }
  const int symbol_height = text_height(layout.symbol_scale);
  // Where rows are too low for a symbol each, symbol_step is above 1 and only its multiples are
  // named: with step 2, the even Z.
  for (int z = first_multiple(layout.min_z, layout.symbol_step); z <= layout.max_z;
       z += layout.symbol_step) {
    Box row = layout.cell(layout.min_n, z);
    std::string_view symbol = nuclides::element_symbol(z);
    canvas.text(grid.x - kAxisGap - 2 - text_width(symbol, layout.symbol_scale),
                row.centre_y() - symbol_height / 2 + 1, symbol, kChartInk, layout.symbol_scale);
  }
  // Captions: N centred below the labels, Z turned upwards left of them;
  // where the chart is too small for them, the letters alone.
  int span = grid.right() - axis_x;
  std::string_view n_caption =
      text_width(kNCaption, kTextScale) <= span ? kNCaption : std::string_view("N");
  int n_caption_y = axis_y + kTick + 4 + label_height + 8;
  canvas.text(axis_x + (span - text_width(n_caption, kTextScale)) / 2, n_caption_y, n_caption,
              kChartInk, kTextScale);
  // Takes back, term by term, what layout_chart added up for grid_x, so the caption starts exactly
  // at kMargin.
  int z_caption_x = axis_x - kTick - 4 - number_width() - 8 - label_height;
  // The turned caption's length runs along the grid's height, and drawing starts at its lower end.
  // For a height of 500 and a length of 300 it starts 400 below the grid's top and ends at 100,
  // leaving 100 on both sides.
  if (text_width(kZCaption, kTextScale) <= grid.height) {
    canvas.text_upwards(z_caption_x, grid.y + (grid.height + text_width(kZCaption, kTextScale)) / 2,
                        kZCaption, kChartInk, kTextScale);
  } else {
    canvas.text(z_caption_x, grid.y + (grid.height - label_height) / 2, "Z", kChartInk, kTextScale);
  }
}

// The N = Z line across the grid, through the corners of the cells (n, n).
void draw_n_equals_z(ChartCanvas& canvas, const ChartLayout& layout) {
  // The lower left corner of cell (n, n) lies (n - min_n) pitches right of the grid's left edge
  // and (max_z + 1 - n) pitches below its top. The two add up to a constant, from which base is
  // taken; base itself may lie outside the grid.
  const Box& grid = layout.grid;
  // At column x the line stands at row base - (x - grid.x).
  int base = grid.y + (layout.max_z + 1 - layout.min_n) * layout.pitch;
  // Clips the line to the grid: first is the column where it stands on the lowest row or the
  // grid's left edge, last where it reaches the top row or the right edge.
  int first = std::max(grid.x, grid.x + base - grid.bottom() + 1);
  int last = std::min(grid.right() - 1, grid.x + base - grid.y);
  // The view may not meet the line at all. For N 50 to 60, Z 20 to 30 and pitch 10, base is 190
  // above the grid, so last falls 190 left of it.
  if (first > last) return;
  canvas.diagonal(first, base - (first - grid.x), last - first + 1, kChartMagicLine);
}

// The fill hides the grid lines under a block that lies inside the grid, so panels have to be
// drawn after the axes.
void draw_panel(ChartCanvas& canvas, const Box& block) {
  canvas.fill(block, kChartBackground);
  canvas.frame(block, kChartMagicLine);
}

// The pixels of an Image.
class ImageCanvas : public ChartCanvas {
 public:
  // Keeps a reference, so the image must outlive the canvas. Colours are passed on as palette
  // indices.
  explicit ImageCanvas(Image& image) : image_(image) {}
  void fill(const Box& box, std::uint8_t colour) override { image_.fill(box, colour); }
  void text(int x, int y, std::string_view text, std::uint8_t colour, int scale) override {
    image_.text(x, y, text, colour, scale);
  }
  void text_upwards(int x, int y, std::string_view text, std::uint8_t colour, int scale) override {
    image_.text_upwards(x, y, text, colour, scale);
  }
  void diagonal(int x, int y, int length, std::uint8_t colour) override {
    // Starts at the lower left end and rises one row a column; the caller clips the length
    // beforehand.
    for (int i = 0; i < length; ++i) image_.set(x + i, y - i, colour);
  }

 private:
  Image& image_;
};

// Lines of at most width characters holding text, cut where it must be.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // A width of 0 would cut nothing off and loop without end, so it gives no lines, as does text
  // that is empty or all spaces.
  while (!text.empty() && width > 0) {
    std::size_t cut = std::min(width, text.size());
    if (cut < text.size()) {
      // Looks one character past the width, so that a space right after a full line counts as a
      // break. "5.3 d b-" at width 5 finds the space at index 5 and gives "5.3 d" and "b-". A word
      // longer than the width is cut at the width.
      std::size_t space = text.substr(0, cut + 1).rfind(' ');
      if (space != std::string_view::npos && space > 0) cut = space;
    }
    std::string_view line = text.substr(0, cut);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    lines.emplace_back(line);
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return lines;
}

// Shared by both size checks of layout_chart; the message names the limit they test against.
Refusal too_large() {
  return Refusal{companions::fill(messages::kPictureTooLarge, {{"most", kMaxPictureSide}})};
}

}  // namespace

// Built on fill alone, so a canvas such as ImageCanvas gets frames without code of its own.
void ChartCanvas::frame(const Box& box, std::uint8_t colour) {
  for (const Box& edge : frame_edges(box)) fill(edge, colour);
}

std::vector<Rgb> chart_palette() {
  const Rgb unnamed{125, 125, 125};
  // The first kColourCodeCount places are indexed by the colour codes of the legend; codes not set
  // below stay grey.
  std::vector<Rgb> palette(formats::kColourCodeCount, unnamed);
  palette[1] = {255, 200, 130};        // light orange
  palette[2] = {245, 130, 20};         // orange
  palette[4] = {150, 225, 110};        // light green
  palette[7] = {35, 95, 225};          // blue
  palette[8] = {250, 150, 200};        // pink
  palette[10] = {25, 145, 45};         // green
  palette[12] = {0, 0, 0};             // black
  palette[13] = {220, 30, 30};         // red
  palette[14] = {255, 230, 40};        // yellow
  palette[15] = {255, 255, 255};       // white
  // The four colours of the chart itself follow the codes. Their order must match the constants
  // named beside them, which are used as indices into this palette.
  palette.push_back({232, 232, 232});  // kChartBackground
  palette.push_back({196, 196, 196});  // kChartEmptySlot
  palette.push_back({40, 40, 40});     // kChartInk
  palette.push_back({150, 150, 150});  // kChartMagicLine
  return palette;
}

std::uint8_t text_colour_on(std::uint8_t colour) {
  static const std::vector<Rgb> palette = chart_palette();
  const Rgb& rgb = palette[colour];
  // The weights add up to 1000, so the limit stands for a brightness of 140 out of 255. Blue (35,
  // 95, 225) gives 91880 and gets white text; orange (245, 130, 20) gives 151845 and gets the dark
  // ink.
  int luma = 299 * rgb.red + 587 * rgb.green + 114 * rgb.blue;
  return luma < 140000 ? std::uint8_t{15} : kChartInk;
}

std::uint8_t slot_colour(const Chart& chart, const Slot& slot) {
  // Must come before the lookup, which subtracts 1 from an entry number that counts from 1.
  if (!slot.assigned) return kChartEmptySlot;
  return static_cast<std::uint8_t>(
      chart.legend[static_cast<std::size_t>(slot.legend_entry - 1)].colour_code);
}

// For Z = 50 and N = 70: Sn-120 for the ground state, Sn-120m for state 1, Sn-120m2 for state 2.
// The first isomer carries no number.
std::string nuclide_name(const NuclideState& state) {
  std::string name(nuclides::element_symbol(state.z));
  name += '-';
  name += std::to_string(state.z + state.n);
  if (state.state >= 1) name += 'm';
  if (state.state > 1) name += std::to_string(state.state);
  return name;
}

// The added pixel steps over the grid line, and rows count down from max_z because Z grows
// upwards. With pitch 24, min_n 0 and max_z 10, cell (3, 8) starts 73 right of and 49 below the
// grid's corner and is 23 wide.
Box ChartLayout::cell(int n, int z) const {
  return {grid.x + (n - min_n) * pitch + 1, grid.y + (max_z - z) * pitch + 1, pitch - 1, pitch - 1};
}

Box ChartLayout::isomer_mark(int n, int z) const {
  Box outer = cell(n, z);
  // Half the cell, odd or even like the cell so that it sits in the middle.
  int size = outer.width / 2;
  // A cell 23 wide gives 11, already odd, and an inset of 6. One 25 wide gives 12, raised to 13,
  // again with an inset of 6, so the margins are equal on both sides.
  if (size % 2 != outer.width % 2) ++size;
  int inset = (outer.width - size) / 2;
  return {outer.x + inset, outer.y + inset, size, size};
}

std::vector<TextLine> cell_texts(const ChartLayout& layout, int n, int z,
                                 std::string_view chart_text) {
  std::vector<TextLine> lines;
  const Box cell = layout.cell(n, z);
  const Box mark = layout.isomer_mark(n, z);
  // A band of free rows above the mark and one below it, a pixel off the
  // cell's edge and off the mark.
  const int band = mark.y - cell.y - 2;
  // A cell 39 wide has a mark of 19 set in by 10, which leaves a band of 8, just one row of
  // glyphs. At 37 the band is 7 and the cell stays without text.
  if (band < kGlyph) return lines;
  const int columns = (cell.width - 2) / kGlyph;
  std::string mass = std::to_string(n + z);
  std::string symbol(nuclides::element_symbol(z));
  auto centred = [&](const std::string& text, int y) {
    int width = text_width(text, 1);
    lines.push_back({{cell.x + (cell.width - width) / 2, y, width, kGlyph}, text});
  };
  const int top = cell.y + 1 + (band - kGlyph) / 2;
  int below = mark.bottom() + 1;
  const int below_end = cell.bottom() - 1;
  std::string both = mass + " " + symbol;
  // A cell 39 wide has (39 - 2) / 8 = 4 columns. "4 He" fits above the mark and leaves the band
  // below free for the chart's text; "120 Sn" does not, so the mass goes above and the symbol
  // below.
  if (static_cast<int>(both.size()) <= columns) {
    centred(both, top);
  } else if (static_cast<int>(std::max(mass.size(), symbol.size())) <= columns) {
    centred(mass, top);
    centred(symbol, below + (band - kGlyph) / 2);
    // The symbol has used up this band, so the chart's text may start only after it.
    below += band;
  } else {
    return lines;
  }
  // The chart's text, whole, in the rows left below the mark.
  std::vector<std::string> text = wrapped(chart_text, static_cast<std::size_t>(columns));
  int rows = static_cast<int>(text.size());
  // All lines or none: a text that would not fit whole is left out. Each row takes a glyph and a
  // free pixel, except that the last needs no pixel after it.
  if (rows > 0 && rows * (kGlyph + 1) - 1 <= below_end - below) {
    int y = below + (below_end - below - (rows * (kGlyph + 1) - 1)) / 2;
    for (const std::string& line : text) {
      centred(line, y);
      y += kGlyph + 1;
    }
  }
  return lines;
}

// Works in two passes. Title and legend are first tried inside a grid at y = 0, since whether the
// title fits there decides how far down the grid goes; then everything is moved to its final
// place. Slot i of the chart must belong to state i.
Checked<ChartLayout> layout_chart(const std::vector<NuclideState>& states, const Chart& chart,
                                  const ChartView& view) {
  ChartLayout layout;
  int max_n = 0;
  int max_z = 0;
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (!drawn_as_cell(states[i], chart.slots[i])) continue;
    max_n = std::max(max_n, states[i].n);
    max_z = std::max(max_z, states[i].z);
  }
  // Without a range the view runs from 0 to the largest drawn number, or is the single cell (0, 0)
  // when nothing is drawn. In a given range, from must not exceed to, as columns and rows serve as
  // divisors below.
  layout.min_n = view.n ? view.n->from : 0;
  layout.max_n = view.n ? view.n->to : max_n;
  layout.min_z = view.z ? view.z->from : 0;
  layout.max_z = view.z ? view.z->to : max_z;
  int columns = layout.max_n - layout.min_n + 1;
  int rows = layout.max_z - layout.min_z + 1;
  // The view gives the width of the cell itself; the pitch adds the grid line.
  if (view.cell > 0) {
    layout.pitch = view.cell + 1;
  } else {
    // For 60 columns and 40 rows, 1500 / 60 = 25 and 1100 / 40 = 27; the smaller, 25, lies within
    // the bounds and becomes 24.
    layout.pitch = lowest_even(
        std::clamp(std::min(kWidthGoal / columns, kHeightGoal / rows), kMinPitch, kMaxPitch));
  }
  // Multiplied as long long so that the product cannot overflow before it is compared. Checking
  // here bounds the grid before drawn_states reserves flags for its cells.
  if (static_cast<long long>(columns) * layout.pitch > kMaxPictureSide ||
      static_cast<long long>(rows) * layout.pitch > kMaxPictureSide) {
    return too_large();
  }
  const int label_need = number_width() + 8;
  layout.tick_step = step_for(layout.pitch, label_need, 10);
  layout.symbol_scale = layout.pitch >= 2 * text_height(kTextScale) ? kTextScale : 1;
  layout.symbol_step = step_for(layout.pitch, text_height(layout.symbol_scale) + 1, 1);

  // Left of the grid: caption, magic labels of up to three digits, ticks,
  // the axis line and the element symbols.
  int grid_x = kMargin + text_height(kTextScale) + 8 + number_width() + 4 + kTick + kAxisGap +
               symbol_column(layout.symbol_scale);
  layout.grid = {grid_x, 0, columns * layout.pitch + 1, rows * layout.pitch + 1};

  // The counts must be ready before legend_size, whose width depends on them. They cover the drawn
  // states of this view, not the whole chart.
  std::vector<bool> drawn = drawn_states(states, chart, layout);
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (drawn[i]) ++layout.counts[static_cast<std::size_t>(chart.slots[i].legend_entry)];
  }

  Box title = title_size(chart);
  Box legend = legend_size(chart, layout);
  title.x = layout.grid.x + layout.pitch;
  title.y = layout.grid.y + layout.pitch;
  legend.x = layout.grid.right() - layout.pitch - legend.width;
  legend.y = layout.grid.bottom() - layout.pitch - legend.height;
  layout.title_inside = fits_inside(layout, title, states, chart);
  // The title has first claim on the grid: where both would fit but overlap, the legend goes
  // outside.
  layout.legend_inside = fits_inside(layout, legend, states, chart) &&
                         !(layout.title_inside && title.intersects(legend));

  // Now place the grid below the title block (when that stays outside) and
  // the scale along the top.
  const int top_scale = text_height(kTextScale) + kLabelGap + kTick + kAxisGap;
  int grid_y = kMargin + top_scale;
  if (!layout.title_inside) grid_y += title.height + kMargin;
  layout.grid.y = grid_y;
  // Both were placed relative to a grid at y = 0, so they move along with it. A block that stays
  // outside gets a new position afterwards.
  title.y += grid_y;
  legend.y += grid_y;
  if (!layout.title_inside) {
    title.x = layout.grid.x;
    title.y = kMargin;
  }
  // Below the grid: ticks, labels and the N caption.
  int axes_bottom = layout.grid.bottom() + kAxisGap + kTick + 4 + 2 * text_height(kTextScale) + 8;
  if (!layout.legend_inside) {
    legend.x = layout.grid.x;
    legend.y = axes_bottom + kMargin;
  }
  layout.title_block = title;
  layout.legend_block = legend;
  place_title_lines(layout, chart);
  place_legend_rows(layout, chart);

  int right_scale = layout.grid.right() + kAxisGap + kTick + kLabelGap + number_width();
  // A block outside the grid can be wider than the chart, so the widest of the three sets the
  // picture's width.
  int right = std::max({right_scale, title.right(), legend.right()});
  int bottom = std::max(axes_bottom, legend.bottom());
  layout.width = right + kMargin;
  layout.height = bottom + kMargin;
  // The first check covered the grid alone; margins, scales and blocks outside it can still push
  // the picture over the limit.
  if (layout.width > kMaxPictureSide || layout.height > kMaxPictureSide) {
    return too_large();
  }
  return layout;
}

std::vector<bool> drawn_states(const std::vector<NuclideState>& states, const Chart& chart,
                               const ChartLayout& layout) {
  std::vector<bool> drawn(states.size(), false);
  // The lowest slot wins where two states share a cell, as it wins the
  // lookup in OKAPIX.
  std::vector<bool> taken(static_cast<std::size_t>(layout.max_n - layout.min_n + 1) *
                              static_cast<std::size_t>(layout.max_z - layout.min_z + 1) * 2,
                          false);
  for (std::size_t i = 0; i < states.size(); ++i) {
    const NuclideState& s = states[i];
    // States outside the view must be skipped before the index is computed, or it would point
    // outside taken.
    if (!drawn_as_cell(s, chart.slots[i]) || !layout.shows(s.n, s.z)) continue;
    // Row by row, two flags a cell. With min_n and min_z 0 and 10 columns, state 1 at N = 3, Z = 2
    // gets (2 * 10 + 3) * 2 + 1 = 47.
    std::size_t at = (static_cast<std::size_t>(s.z - layout.min_z) *
                          static_cast<std::size_t>(layout.max_n - layout.min_n + 1) +
                      static_cast<std::size_t>(s.n - layout.min_n)) *
                         2 +
                     static_cast<std::size_t>(s.state);
    if (taken[at]) continue;
    taken[at] = true;
    drawn[i] = true;
  }
  return drawn;
}

// Later shapes cover earlier ones, so the order matters: lines and axes, cells, isomer marks, then
// the blocks. The layout must come from the same states and chart.
void draw_chart(const std::vector<NuclideState>& states, const Chart& chart,
                const ChartLayout& layout, ChartCanvas& canvas) {
  draw_n_equals_z(canvas, layout);
  draw_axes(canvas, layout);

  std::vector<bool> drawn = drawn_states(states, chart, layout);
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (!drawn[i] || states[i].state != 0) continue;
    const NuclideState& s = states[i];
    std::uint8_t colour = slot_colour(chart, chart.slots[i]);
    canvas.nuclide(i, layout.cell(s.n, s.z), colour);
    std::uint8_t ink = text_colour_on(colour);
    for (const TextLine& line : cell_texts(layout, s.n, s.z, chart.slots[i].text)) {
      canvas.cell_text(line.box.x, line.box.y, line.text, ink, 1);
    }
  }
  // A pass of its own, because an isomer may stand before its ground state in the list and would
  // then be covered by the cell.
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (!drawn[i] || states[i].state != 1) continue;
    canvas.nuclide(i, layout.isomer_mark(states[i].n, states[i].z),
                   slot_colour(chart, chart.slots[i]));
  }

  canvas.begin_title_block();
  draw_panel(canvas, layout.title_block);
  canvas.text(layout.title_line.x, layout.title_line.y, chart.title, kChartInk, kTitleScale);
  for (std::size_t r = 0; r < formats::kHeaderFieldCount; ++r) {
    const Box& line = layout.header_lines[r];
    canvas.text(line.x, line.y, chart.header[r], kChartInk, kTextScale);
  }
  canvas.end_title_block();

  draw_panel(canvas, layout.legend_block);
  // k is the entry's number: counts and count_lines take it as it is, while the legend and its
  // lines are indexed from 0.
  for (int k = 1; k <= static_cast<int>(formats::kLegendEntryCount); ++k) {
    const LegendEntry& entry = chart.legend[static_cast<std::size_t>(k - 1)];
    canvas.begin_legend_entry(k);
    Box swatch = layout.swatch(k);
    canvas.fill(swatch, static_cast<std::uint8_t>(entry.colour_code));
    canvas.frame(swatch, kChartInk);
    const Box& line = layout.legend_lines[static_cast<std::size_t>(k - 1)];
    canvas.text(line.x, line.y, entry.text, kChartInk, kTextScale);
    const Box& count = layout.count_lines[static_cast<std::size_t>(k)];
    canvas.text(count.x, count.y, std::to_string(layout.counts[static_cast<std::size_t>(k)]),
                kChartInk, kTextScale);
    canvas.end_legend_entry();
  }
  canvas.begin_legend_entry(0);
  canvas.fill(layout.empty_swatch, kChartEmptySlot);
  canvas.frame(layout.empty_swatch, kChartInk);
  // No box is stored for this text; the swatch's right edge plus the gap gives the same left edge
  // as the entries above.
  canvas.text(layout.empty_swatch.right() + kSwatchGap, layout.empty_swatch.y, kEmptyText,
              kChartInk, kTextScale);
  canvas.text(layout.count_lines[0].x, layout.count_lines[0].y, std::to_string(layout.counts[0]),
              kChartInk, kTextScale);
  canvas.end_legend_entry();
  Box isomer = layout.isomer_swatch;
  canvas.fill(isomer, kChartEmptySlot);
  canvas.frame(isomer, kChartInk);
  // A cell in small: the empty colour outside and an inner square, set in by 5 pixels on each
  // side, standing for the isomer mark.
  canvas.fill({isomer.x + 5, isomer.y + 5, isomer.width - 10, isomer.height - 10}, kChartInk);
  canvas.text(layout.empty_swatch.right() + kSwatchGap, isomer.y, kIsomerText, kChartInk,
              kTextScale);
}

// Draws the chart through an ImageCanvas on an image of the layout's size. The image takes
// chart_palette, since the colours drawn are indices into it.
Image draw_chart(const std::vector<NuclideState>& states, const Chart& chart,
                 const ChartLayout& layout) {
  Image image(layout.width, layout.height, chart_palette(), kChartBackground);
  ImageCanvas canvas(image);
  draw_chart(states, chart, layout, canvas);
  return image;
}

}  // namespace viewer
