// The colour-chart compiler: composes, from a chart source whose fixed block
// has passed the format test (chart_source.h) and the host's reference
// tables, the whole chart file that the host reads ("personal\\NAME.bin"):
// the header pass (chart_header.h) gives the header regions, the slot table
// follows with every slot empty, and the assignment pass fills slots from
// the data lines behind the fixed block, then the trailer ends the file.
// What the passes take from the reference files beyond the tables comes
// from a ChartReferences, when the passes come to it.
//
// A data line names a nuclide state by fixed columns (column 0 is the
// line's first byte):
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

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "formats/chart_file.h"
#include "okapix/chart/chart_pass.h"
#include "okapix/chart/chart_source.h"
#include "okapix/chart/nuclide_tables.h"

namespace okapix {

struct CompiledChart {
  formats::ChartFile chart;  // every region, the trailer included
  int assigned = 0;          // nuclide states given a text
};

// What the passes take from the host's reference files besides the tables,
// each asked for at the moment the DOS program read it, so that a reference
// file that is missing or wrong then is reported in the same place among
// the messages: after an unknown colour name, before the count. The command
// line reads the files (okapix/reference_files.h); tests give values. Either
// may end the run.
struct ChartReferences {
  // The number of slots of the chart file, once the legend is composed: the
  // nuclide states of Refdata\Col2.if1, taken again.
  std::function<std::size_t()> slot_count;
  // The trailer, once the last data line is assigned: bytes 2 and 3 of
  // Refdata\Check.if1.
  std::function<formats::ChartTrailer()> trailer;
};

// The claims of the data lines cost about three times what reading them
// does, and one more thread costs about what the claims of this many bytes
// do (its start, its block, its share of the processors' caches): a run that
// may use every processor takes the square root of the size over it, the
// count that gives the shortest run (ReadPlan::thread_cost_bytes): 9 threads
// for 64 MiB of data lines, 6 for 32, 4 for 16.
inline constexpr std::int64_t kClaimsThreadCost = std::int64_t{3} << 18;
// The block each thread reads its pieces into: a quarter of the reading
// layer's kReadBlock, which costs the claims' threads less processor time
// (its pages to fault in and give back, the caches it holds) than the reads
// that the smaller block takes four times as often.
inline constexpr std::size_t kClaimsBlock = std::size_t{64} << 10;

// The header pass, the empty slots and the assignment pass over source,
// which stands at its start (as test_source_layout leaves it), against
// tables; then the trailer, and the check that the source stayed what it
// was (ChartSource::finish). The data lines are read as plan says
// (chart_pass.h), with the same result; a plan of one thread a processor
// takes them by kClaimsThreadCost unless it says otherwise, and a plan of
// the reading layer's block (kReadBlock) reads them into kClaimsBlock. Ends
// the run on every failure.
CompiledChart compile_chart(ChartSource& source, ReferenceTables& tables,
                            const ChartReferences& references, const ReadPlan& plan = {});

// The assignment pass, from behind the fixed block to the end of the
// source, into a chart file composed up to the end of its slot table.
// Returns the number of nuclide states assigned. Data lines large enough
// for threads to pay are read in pieces over the pass's threads (where the
// source is a file that can be read so, ChartSource::read_rest_in_pieces):
// each piece finds at once the lines that may assign a state, and the
// lookups and texts of those lines are then made one after the other in
// file order, as one thread makes them.
int assign_nuclides(ChartPass& pass);

// CR and LF become blanks; then trailing blanks are cut, looking from the
// last character down to the second only: a text of one character, or of a
// first character and blanks, stays as it is.
void normalise_text(std::string& text);

}  // namespace okapix
