// The colour-chart compiler: turns a chart source ("personal\\NAME.cmp") into
// the chart file that the host reads ("personal\\NAME.bin").
//
// The chart path loads the reference tables, tests the fixed block of the
// source, composes the header regions and the empty slot table, and then
// runs the assignment pass over the data lines behind the fixed block. A
// data line names a nuclide state by fixed columns (column 0 is the line's
// first byte):
//
//   COLUMNS  FIELD         READ AS
//   0-2      A             decimal number of these 3 bytes only
//   4-6      Z             decimal number of these 3 bytes only (N = A - Z)
//   8        state         a digit, any other byte 0; above 1 skips the line
//   10       colour digit  a digit, any other byte 0; 0 stands for entry 9
//   12-25    text          14 bytes at most, fewer where the line ends
//
// A decimal number is read by the standard text-to-integer rule (white
// space, optional sign, digits); a field that begins at or behind the end of
// the line is empty. The first data line that names a free nuclide state
// takes it; when its text is empty after normalise_text the state is lost
// to it, and its slot stays empty.
//
// The chart file appears complete or not at all: it is composed in memory
// and written over the final name only when the whole run has succeeded.
#pragma once

#include <string>

#include "okapix/chart/chart_run.h"
#include "okapix/run.h"

namespace okapix {

// The chart path. REQUIRES: run.input_file is the chart source, open at its
// start, run.input_path its host path and run.chart_file_name is set (the
// chart file is made beside the source). Ends through print_and_end on every
// failure; on success the chart file is in place and the closing message
// printed.
void compile_chart(Run& run);

// The assignment pass, from behind the fixed block to the end of the
// source; then the trailer, the chart file written and the count printed.
void assign_nuclides(ChartRun& chart);

// CR and LF become blanks; then trailing blanks are cut, looking from the
// last character down to the second only: a text of one character, or of a
// first character and blanks, stays as it is.
void normalise_text(std::string& text);

}  // namespace okapix
