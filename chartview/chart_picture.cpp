// The picture of a chart file; see chart_picture.h.
#include "chartview/chart_picture.h"

#include <algorithm>
#include <string>

namespace viewer {
namespace {

constexpr int kMargin = 16;
constexpr int kTextScale = kChartTextScale;
constexpr int kTitleScale = kChartTitleScale;
constexpr int kPadding = 12;      // inside a block, around its contents
constexpr int kLineGap = 4;       // between lines of text
constexpr int kSwatchWidth = 32;  // legend swatch
constexpr int kSwatchGap = 10;    // between a swatch and its text
constexpr int kTick = 5;          // length of an axis tick
constexpr int kAxisGap = 3;       // between the grid and an axis line
constexpr int kMinPitch = 10;
constexpr int kMaxPitch = 40;
constexpr int kWidthGoal = 1500;  // cells of a full chart fit about this
constexpr int kHeightGoal = 1100;

constexpr std::string_view kNCaption = "N (neutron number)";
constexpr std::string_view kZCaption = "Z (proton number)";
constexpr std::string_view kEmptyText = "not assigned";
constexpr std::string_view kIsomerText = "isomer (inner)";

// Rows of the legend block: the nine entries, a gap, the two explanations.
constexpr int kLegendRowPitch = 16 + 8;
constexpr int kExplanationGap = 10;

bool drawn_as_cell(const NuclideState& state, const Slot& slot) {
  return state.state == 0 || (state.state == 1 && slot.assigned);
}

int lowest_even(int value) { return value - value % 2; }

Box expanded(const Box& box, int by) {
  return {box.x - by, box.y - by, box.width + 2 * by, box.height + 2 * by};
}

// Number of header lines that the title block shows: up to the last one
// that is not empty.
std::size_t shown_header_lines(const Chart& chart) {
  std::size_t count = kHeaderFieldCount;
  while (count > 0 && chart.header[count - 1].empty()) --count;
  return count;
}

// Width of the title block's contents and its height, padding included.
Box title_size(const Chart& chart) {
  int width = text_width(chart.title, kTitleScale);
  for (const std::string& line : chart.header) {
    width = std::max(width, text_width(line, kTextScale));
  }
  int height = text_height(kTitleScale);
  std::size_t lines = shown_header_lines(chart);
  if (lines > 0) {
    height +=
        2 * kLineGap + static_cast<int>(lines) * (text_height(kTextScale) + kLineGap) - kLineGap;
  }
  return {0, 0, width + 2 * kPadding, height + 2 * kPadding};
}

Box legend_size(const Chart& chart) {
  int text = std::max(text_width(kEmptyText, kTextScale), text_width(kIsomerText, kTextScale));
  for (const LegendEntry& entry : chart.legend) {
    text = std::max(text, text_width(entry.text, kTextScale));
  }
  int rows = kLegendEntryCount + 2;
  int height =
      rows * kLegendRowPitch - (kLegendRowPitch - text_height(kTextScale)) + kExplanationGap;
  return {0, 0, kSwatchWidth + kSwatchGap + text + 2 * kPadding, height + 2 * kPadding};
}

// True when block, given in the layout's coordinates, lies inside the grid
// and keeps a cell's width away from every cell that is drawn.
bool fits_inside(const ChartLayout& layout, const Box& block,
                 const std::vector<NuclideState>& states, const Chart& chart) {
  const Box& grid = layout.grid;
  if (block.x < grid.x + layout.pitch || block.y < grid.y + layout.pitch ||
      block.right() > grid.right() - layout.pitch ||
      block.bottom() > grid.bottom() - layout.pitch) {
    return false;
  }
  Box keep_off = expanded(block, layout.pitch);
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (drawn_as_cell(states[i], chart.slots[i]) &&
        layout.cell(states[i].n, states[i].z).intersects(keep_off)) {
      return false;
    }
  }
  return true;
}

void place_title_lines(ChartLayout& layout, const Chart& chart) {
  int x = layout.title_block.x + kPadding;
  int y = layout.title_block.y + kPadding;
  layout.title_line = {x, y, text_width(chart.title, kTitleScale), text_height(kTitleScale)};
  y += text_height(kTitleScale) + 2 * kLineGap;
  for (std::size_t r = 0; r < kHeaderFieldCount; ++r) {
    layout.header_lines[r] = {x, y, text_width(chart.header[r], kTextScale),
                              text_height(kTextScale)};
    y += text_height(kTextScale) + kLineGap;
  }
}

void place_legend_rows(ChartLayout& layout, const Chart& chart) {
  int x = layout.legend_block.x + kPadding;
  int y = layout.legend_block.y + kPadding;
  for (std::size_t k = 0; k < kLegendEntryCount; ++k) {
    layout.swatches[k] = {x, y, kSwatchWidth, text_height(kTextScale)};
    layout.legend_lines[k] = {x + kSwatchWidth + kSwatchGap, y,
                              text_width(chart.legend[k].text, kTextScale),
                              text_height(kTextScale)};
    y += kLegendRowPitch;
  }
  y += kExplanationGap;
  layout.empty_swatch = {x, y, kSwatchWidth, text_height(kTextScale)};
  y += kLegendRowPitch;
  layout.isomer_swatch = {x + (kSwatchWidth - text_height(kTextScale)) / 2, y,
                          text_height(kTextScale), text_height(kTextScale)};
}

std::uint8_t slot_colour(const Chart& chart, const Slot& slot) {
  if (!slot.assigned) return kChartEmptySlot;
  return static_cast<std::uint8_t>(
      chart.legend[static_cast<std::size_t>(slot.legend_entry - 1)].colour_code);
}

// Tick, label and the lines bounding a magic column and row.
void draw_axes(Image& image, const ChartLayout& layout) {
  const Box& grid = layout.grid;
  int axis_x = grid.x - kAxisGap;
  int axis_y = grid.bottom() + kAxisGap - 1;
  image.fill({axis_x, grid.y, 1, grid.height + kAxisGap}, kChartInk);
  image.fill({axis_x, axis_y, grid.width + kAxisGap, 1}, kChartInk);
  const int label_height = text_height(kTextScale);
  for (int magic : kMagicNumbers) {
    std::string label = std::to_string(magic);
    if (magic <= layout.max_n) {
      Box column = layout.cell(magic, 0);
      image.fill({column.x - 1, grid.y, 1, grid.height}, kChartMagicLine);
      image.fill({column.right(), grid.y, 1, grid.height}, kChartMagicLine);
      image.fill({column.centre_x(), axis_y + 1, 1, kTick}, kChartInk);
      image.text(column.centre_x() + 1 - text_width(label, kTextScale) / 2, axis_y + kTick + 4,
                 label, kChartInk, kTextScale);
    }
    if (magic <= layout.max_z) {
      Box row = layout.cell(0, magic);
      image.fill({grid.x, row.y - 1, grid.width, 1}, kChartMagicLine);
      image.fill({grid.x, row.bottom(), grid.width, 1}, kChartMagicLine);
      image.fill({axis_x - kTick, row.centre_y(), kTick, 1}, kChartInk);
      image.text(axis_x - kTick - 4 - text_width(label, kTextScale),
                 row.centre_y() - label_height / 2 + 1, label, kChartInk, kTextScale);
    }
  }
  // Captions: N centred below the labels, Z turned upwards left of them;
  // where the chart is too small for them, the letters alone.
  std::string_view n_caption =
      text_width(kNCaption, kTextScale) <= grid.width ? kNCaption : std::string_view("N");
  int n_caption_y = axis_y + kTick + 4 + label_height + 8;
  image.text(grid.x + (grid.width - text_width(n_caption, kTextScale)) / 2, n_caption_y, n_caption,
             kChartInk, kTextScale);
  int z_caption_x = axis_x - kTick - 4 - text_width("126", kTextScale) - 8 - label_height;
  if (text_width(kZCaption, kTextScale) <= grid.height) {
    image.text_upwards(z_caption_x, grid.y + (grid.height + text_width(kZCaption, kTextScale)) / 2,
                       kZCaption, kChartInk, kTextScale);
  } else {
    image.text(z_caption_x, grid.y + (grid.height - label_height) / 2, "Z", kChartInk, kTextScale);
  }
}

void draw_panel(Image& image, const Box& block) {
  image.fill(block, kChartBackground);
  image.frame(block, kChartMagicLine);
}

}  // namespace

std::vector<Rgb> chart_palette() {
  const Rgb unnamed{125, 125, 125};
  std::vector<Rgb> palette(kColourCodeCount, unnamed);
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
  palette.push_back({232, 232, 232});  // kChartBackground
  palette.push_back({196, 196, 196});  // kChartEmptySlot
  palette.push_back({40, 40, 40});     // kChartInk
  palette.push_back({150, 150, 150});  // kChartMagicLine
  return palette;
}

Box ChartLayout::cell(int n, int z) const {
  return {grid.x + n * pitch + 1, grid.y + (max_z - z) * pitch + 1, pitch - 1, pitch - 1};
}

Box ChartLayout::isomer_mark(int n, int z) const {
  Box outer = cell(n, z);
  int size = (outer.width / 2) | 1;  // odd, like the cell, so it sits in the middle
  int inset = (outer.width - size) / 2;
  return {outer.x + inset, outer.y + inset, size, size};
}

ChartLayout layout_chart(const std::vector<NuclideState>& states, const Chart& chart) {
  ChartLayout layout;
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (!drawn_as_cell(states[i], chart.slots[i])) continue;
    layout.max_n = std::max(layout.max_n, states[i].n);
    layout.max_z = std::max(layout.max_z, states[i].z);
  }
  int columns = layout.max_n + 1;
  int rows = layout.max_z + 1;
  layout.pitch = lowest_even(
      std::clamp(std::min(kWidthGoal / columns, kHeightGoal / rows), kMinPitch, kMaxPitch));

  // Left of the grid: caption, labels of up to three digits, ticks.
  int grid_x =
      kMargin + text_height(kTextScale) + 8 + text_width("126", kTextScale) + 4 + kTick + kAxisGap;
  layout.grid = {grid_x, 0, columns * layout.pitch + 1, rows * layout.pitch + 1};

  Box title = title_size(chart);
  Box legend = legend_size(chart);
  title.x = layout.grid.x + layout.pitch;
  title.y = layout.grid.y + layout.pitch;
  legend.x = layout.grid.right() - layout.pitch - legend.width;
  legend.y = layout.grid.bottom() - layout.pitch - legend.height;
  layout.title_inside = fits_inside(layout, title, states, chart);
  layout.legend_inside = fits_inside(layout, legend, states, chart) &&
                         !(layout.title_inside && title.intersects(legend));

  // Now place the grid below the title block when that stays outside.
  int grid_y = kMargin;
  if (!layout.title_inside) grid_y += title.height + kMargin;
  layout.grid.y = grid_y;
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

  int right = std::max({layout.grid.right(), title.right(), legend.right()});
  int bottom = std::max(axes_bottom, legend.bottom());
  layout.width = right + kMargin;
  layout.height = bottom + kMargin;
  return layout;
}

Image draw_chart(const std::vector<NuclideState>& states, const Chart& chart,
                 const ChartLayout& layout) {
  Image image(layout.width, layout.height, chart_palette(), kChartBackground);
  draw_axes(image, layout);

  // Lowest slot last, so that it wins where two states share a cell, as it
  // wins the lookup in OKAPIX.
  for (std::size_t i = states.size(); i-- > 0;) {
    if (states[i].state == 0) {
      image.fill(layout.cell(states[i].n, states[i].z), slot_colour(chart, chart.slots[i]));
    }
  }
  for (std::size_t i = states.size(); i-- > 0;) {
    if (states[i].state == 1 && chart.slots[i].assigned) {
      image.fill(layout.isomer_mark(states[i].n, states[i].z), slot_colour(chart, chart.slots[i]));
    }
  }

  draw_panel(image, layout.title_block);
  image.text(layout.title_line.x, layout.title_line.y, chart.title, kChartInk, kTitleScale);
  for (std::size_t r = 0; r < kHeaderFieldCount; ++r) {
    const Box& line = layout.header_lines[r];
    image.text(line.x, line.y, chart.header[r], kChartInk, kTextScale);
  }

  draw_panel(image, layout.legend_block);
  for (int k = 1; k <= kLegendEntryCount; ++k) {
    const LegendEntry& entry = chart.legend[static_cast<std::size_t>(k - 1)];
    Box swatch = layout.swatch(k);
    image.fill(swatch, static_cast<std::uint8_t>(entry.colour_code));
    image.frame(swatch, kChartInk);
    const Box& line = layout.legend_lines[static_cast<std::size_t>(k - 1)];
    image.text(line.x, line.y, entry.text, kChartInk, kTextScale);
  }
  image.fill(layout.empty_swatch, kChartEmptySlot);
  image.frame(layout.empty_swatch, kChartInk);
  image.text(layout.empty_swatch.right() + kSwatchGap, layout.empty_swatch.y, kEmptyText, kChartInk,
             kTextScale);
  Box isomer = layout.isomer_swatch;
  image.fill(isomer, kChartEmptySlot);
  image.frame(isomer, kChartInk);
  image.fill({isomer.x + 5, isomer.y + 5, isomer.width - 10, isomer.height - 10}, kChartInk);
  image.text(layout.empty_swatch.right() + kSwatchGap, isomer.y, kIsomerText, kChartInk,
             kTextScale);
  return image;
}

}  // namespace viewer
