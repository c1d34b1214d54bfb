// The colour-chart compiler: turns a chart source ("personal\\NAME.cmp") into
// the chart file that the host reads ("personal\\NAME.bin").
#pragma once

#include "indexer/run.h"

namespace okapix {

// The chart path. REQUIRES: run.input_file is the chart source, open at its
// start, and run.chart_file_name is set. Ends through print_and_end on every
// failure; on success the chart file is in place and the closing message
// printed.
void compile_chart(Run& run);

}  // namespace okapix
