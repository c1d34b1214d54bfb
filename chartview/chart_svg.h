// The chart picture as a vector drawing: the same layout as the PNG, every
// pixel box a rectangle, every text in a monospaced font stretched to the
// width of the bitmap font's.
//
// Every nuclide state that the picture draws is a <rect> carrying
//   data-z, data-n       its proton and neutron numbers
//   data-state           0 for the ground state, 1 for the first isomer
//   data-entry           its legend entry 1-9, 0 for an empty slot
//   data-text            the chart's text for it (absent for an empty slot)
// and a <title> with its name, Z, N, legend text and the chart's text. Each
// legend row is a <g class="legend-entry" data-entry="K">, the title block
// (its panel, the title, the header lines) a <g class="title-block">. Texts are the
// host's code page 437, written as UTF-8.
#pragma once

#include <string>
#include <vector>

#include "chartview/chart_file.h"
#include "chartview/chart_picture.h"

namespace viewer {

// A standalone SVG file (valid XML, no script).
std::string chart_svg(const std::vector<NuclideState>& states, const Chart& chart,
                      const ChartLayout& layout);

enum class SvgUse {
  kFile,  // every cell a <rect> as above, the cells' texts drawn
  kPage,  // for the page, which builds the cells and their texts itself:
          // in their place an empty <g id="cells">
};

// The <svg id="chart"> element of the drawing.
std::string svg_element(const std::vector<NuclideState>& states, const Chart& chart,
                        const ChartLayout& layout, SvgUse use);

// "#rrggbb".
std::string colour_hex(const Rgb& rgb);

}  // namespace viewer
