// The header pass: turns the fixed block of the chart source into the first
// regions of the chart file (header fields, title, legend), which the empty
// slot table follows (compile_chart.h).
//
// The header fields take the text of the six header lines after their '-'
// up to the first CR; the title field the first 14 bytes of the title line;
// legend entry k its colour code from the k-th colour line and its text from
// column 2 of the k-th legend text line. The digit that the format test
// found in a line plays no part here: lines are taken by their position.
#pragma once

#include <array>
#include <string_view>

#include "formats/chart_file.h"
#include "okapix/chart/chart_pass.h"

namespace okapix {

struct ColourName {
  std::string_view name_1;
  std::string_view name_2;
  formats::ColourCode code;
};

// The colour table, searched in this order: a name that contains another
// table name stands ahead of it, so that the longer one is found first.
inline constexpr std::array<ColourName, 10> kColourNameTable = {{
    {"LIGHT ORANGE", "ORANGE CLAIR", 1},
    {"ORANGE", "ORANGE", 2},
    {"YELLOW", "JAUNE", 14},
    {"RED", "ROUGE", 13},
    {"BLUE", "BLEU", 7},
    {"GREEN LIGHT", "VERT CLAIR", 4},
    {"GREEN", "VERT", 10},
    {"BLACK", "NOIR", 12},
    {"WHITE", "BLANC", 15},
    {"ROSE", "PINK", 8},
}};

// Reads the fixed block again from the start of the source and composes the
// chart file up to the end of its legend in pass.chart.
void compose_chart_header(ChartPass& pass);

// Sets the colour code of legend entry k (1-9) from the k-th colour line:
// that of the first table entry one of whose names occurs in the line, upper
// case, or ends the run.
void set_legend_colour(ChartPass& pass, int k, std::string_view line);

// Sets the text of legend entry k (1-9) to the k-th legend text line from
// column 2 on, 14 bytes at most.
void set_legend_text(ChartPass& pass, int k, std::string_view line);

}  // namespace okapix
