// What the header pass and the assignment pass share while they compose one
// chart file from its source.
#pragma once

#include <array>

#include "formats/chart_file.h"
#include "okapix/chart/chart_source.h"
#include "okapix/chart/nuclide_tables.h"
#include "okapix/read/read_plan.h"

namespace okapix {

struct ChartPass {
  ChartPass(ChartSource& source_in, ReferenceTables& tables_in)
      : source(source_in), tables(tables_in) {}

  ChartSource& source;
  ReferenceTables& tables;
  // Entry k (1-9) is legend_entries[k - 1].
  std::array<formats::LegendEntry, formats::kLegendEntryCount> legend_entries{};
  // The chart file as far as the passes have composed it.
  formats::ChartFile chart;
  // How the assignment pass reads the data lines: in pieces over threads,
  // when they are large enough to pay, or one after the other; both give
  // the same chart (compile_chart.h).
  ReadPlan plan;
};

}  // namespace okapix
