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
// The chart file is composed in memory; the command line writes it over the
// final name only when the whole run has succeeded, so that it appears
// complete or not at all.
#pragma once

#include <string>

#include "dosfs/file.h"
#include "formats/chart_file.h"
#include "okapix/chart/chart_pass.h"
#include "okapix/chart/chart_source.h"
#include "okapix/chart/nuclide_tables.h"

namespace okapix {

struct CompiledChart {
  formats::ChartFile chart;  // every region, the trailer included
  int assigned = 0;          // nuclide states given a text
};

// The header pass and the assignment pass over source, which stands at its
// start (as test_source_layout leaves it), against tables. fs holds the
// reference files that the passes read again: Refdata\Col2.if1 for the
// number of slots, Refdata\Check.if1 for the trailer. Ends the run on every
// failure.
// The data lines are read as plan says (chart_pass.h), with the same result.
CompiledChart compile_chart(ChartSource& source, ReferenceTables& tables, dosfs::FileSystem& fs,
                            const AssignPlan& plan = {});

// The assignment pass, from behind the fixed block to the end of the
// source; then the trailer from Refdata\Check.if1. Returns the number of
// nuclide states assigned. Data lines of kThreadsPayFrom bytes or more are
// read in pieces over the pass's threads: each piece finds at once the lines
// that may assign a state, and the lookups and texts of those lines are
// then made one after the other in file order, as one thread makes them.
int assign_nuclides(ChartPass& pass, dosfs::FileSystem& fs);

// CR and LF become blanks; then trailing blanks are cut, looking from the
// last character down to the second only: a text of one character, or of a
// first character and blanks, stays as it is.
void normalise_text(std::string& text);

}  // namespace okapix
