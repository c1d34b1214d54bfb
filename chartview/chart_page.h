// The chart as one self-contained HTML page: the drawing of chart_svg.h,
// the style and the script (chartview/page/, built into the program), and
// the data in one JSON island, <script type="application/json"
// id="chart-data">, from which the script builds the cells once. Nothing is
// fetched.
//
// The island holds, beside the chart's name, title and layout, the
// elements and the legend, every drawn nuclide state as columns of equal
// length (cells.z, .n, .s the state, .e the legend entry 0-9, .x, .y, .w the
// cell or isomer mark in drawing units, .t the chart's text or null), and,
// when given, the properties of every state of the table, drawn or not
// (props: columns z, n, s, then the texts of chartview/state_texts.h:
// halfLife, spin, massExcess, excitation, abundance, their *Estimated flags
// (0 or 1), year, modes (the decay branches, [table's name, intensity]
// each, and a third number where the branch is a part or a total: the
// nuclides::BranchRole), main (the main mode's index or -1),
// mainBranch (the index of the branch most decays end by, which a chain
// follows, or -1), decay (the modes as the table writes them) and stable (0
// or 1: a stable state's modes were never seen); propsSource, what they
// come from), the colourings of the nuclide table (colourings: name,
// title, about, masses (whether it is a quantity of the masses), classes
// [{text, colour}]), what only a choice on the page asks for, packed
// (packed_text.h) as "packed", or as it is as "extra" where packing failed
// (masses: keys, labels, values, a string a quantity with a field a props
// row, and drip, a digit of nuclides::DripLine bits a props row; classes:
// by colouring name, a digit a cell), the seconds of each unit of time
// (timeUnits) and the user's notes (notes.entries: [A, Z or -1, text]).
//
// Once built, the page keeps the contract of the SVG: every drawn state a
// rect with data-z, data-n, data-state, data-entry, data-text and a
// <title>; the selected one has the class "selected"; id="info" describes
// it; the fragment (#Sn-120, #Sn-120m, with &zoom=Z&at=N,Z for the view)
// names it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chartview/chart_file.h"
#include "chartview/chart_picture.h"
#include "chartview/notes.h"
#include "nuclides/nuclide_table.h"

namespace viewer {

// What the page shows beside the chart itself.
struct PageExtras {
  const Notes* notes = nullptr;
  std::string notes_file;                         // its DOS path, shown on the page
  const nuclides::NuclideTable* table = nullptr;  // the properties of the states
  std::string table_source;                       // what the page cites for them
};

// The HTML page; name is the chart's name, shown in the page's title.
std::string chart_page(const std::vector<NuclideState>& states, const Chart& chart,
                       const ChartLayout& layout, std::string_view name,
                       const PageExtras& extras = {});

}  // namespace viewer
