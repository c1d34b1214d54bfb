// What the header pass and the assignment pass share while they compose one
// chart file from its source.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/chart_file.h"
#include "okapix/chart/chart_source.h"
#include "okapix/chart/nuclide_tables.h"

namespace okapix {

// How the assignment pass reads the data lines: in pieces over threads, when
// they are large enough to pay (kThreadsPayFrom, okapix/read/file_pieces.h),
// or one after the other; both give the same chart.
struct AssignPlan {
  unsigned threads = 1;  // 0: one a processor that the run may use
  // Size of the pieces; 0 lets the size of the data lines choose. Tests
  // force small pieces, which threads > 1 then reads over threads whatever
  // the size.
  std::size_t piece_bytes = 0;
  bool mapped = true;            // false reads every piece into a block
  std::size_t window_bytes = 0;  // of a mapped piece; 0 lets the threads choose
};

struct ChartPass {
  ChartPass(ChartSource& source_in, ReferenceTables& tables_in)
      : source(source_in), tables(tables_in) {}

  ChartSource& source;
  ReferenceTables& tables;
  // Entry k (1-9) is legend_entries[k - 1].
  std::array<formats::LegendEntry, formats::kLegendEntryCount> legend_entries{};
  // The chart file as far as the passes have composed it.
  formats::ChartFile chart;
  // How the assignment pass reads the data lines (compile_chart.h).
  AssignPlan plan;
  // Where the data lines were read in pieces: from which position, and how
  // many bytes the pieces read; -1 where they were read through the source.
  std::int64_t pieces_begin = 0;
  std::int64_t pieces_read = -1;
};

}  // namespace okapix
