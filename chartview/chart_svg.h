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
// legend row is a <g class="legend-entry" data-entry="K">.
//
// chart_page() wraps that drawing in one self-contained HTML page: styles
// and a script inline, nothing fetched. The page's contract for scripts:
// the cells as above, the element id="info" that describes the selected
// nuclide, the class "selected" on the selected cell, and the fragment
// (#Sn-120, #Sn-120m) that names it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chartview/chart_file.h"
#include "chartview/chart_picture.h"

namespace viewer {

// A standalone SVG file (valid XML, no script).
std::string chart_svg(const std::vector<NuclideState>& states, const Chart& chart,
                      const ChartLayout& layout);

// The HTML page; name is the chart's name, shown in the page's title.
std::string chart_page(const std::vector<NuclideState>& states, const Chart& chart,
                       const ChartLayout& layout, std::string_view name);

// text as XML character data or attribute value: markup characters as
// references; control characters and bytes beyond ASCII (the chart's texts
// are DOS text of unknown code page) as U+FFFD.
std::string xml_escaped(std::string_view text);

}  // namespace viewer
