// The state of one chart compilation, shared by its passes for the whole
// chart path.
#pragma once

#include <array>

#include "formats/chart_file.h"
#include "okapix/chart/chart_source.h"
#include "okapix/chart/nuclide_tables.h"
#include "okapix/run.h"

namespace okapix {

struct ChartRun {
  explicit ChartRun(Run& run_in) : run(run_in), source(run_in) {}

  Run& run;
  ReferenceTables tables;
  ChartSource source;
  // Entry k (1-9) is legend_entries[k - 1].
  std::array<formats::LegendEntry, formats::kLegendEntryCount> legend_entries{};
  // The chart file as it will be written, once the run has succeeded.
  formats::ChartFile chart;
};

}  // namespace okapix
