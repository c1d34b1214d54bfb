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

#include <string_view>

#include "formats/chart_file.h"
#include "okapix/chart/chart_pass.h"

namespace okapix {

// Reads the fixed block again from the start of the source and composes the
// chart file up to the end of its legend in pass.chart.
void compose_chart_header(ChartPass& pass);

// Sets the colour code of legend entry k (1-9) from the k-th colour line:
// that of the first entry of the colour table (formats/colour_names.h) one
// of whose names occurs in the line, upper case, or ends the run.
void set_legend_colour(ChartPass& pass, int k, std::string_view line);

// Sets the text of legend entry k (1-9) to the k-th legend text line from
// column 2 on, 14 bytes at most.
void set_legend_text(ChartPass& pass, int k, std::string_view line);

}  // namespace okapix
