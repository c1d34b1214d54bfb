// chartview's inputs, read and checked before anything is drawn: each is
// opened, read whole (dosfs/read_whole.h) unless its size alone refuses it,
// and checked by its reader; a file that is missing, cannot be read or is
// refused ends the run with one line that names it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chartview/chart_file.h"
#include "chartview/notes.h"
#include "chartview/options.h"
#include "chartview/refusal.h"
#include "dosfs/file.h"
#include "dosfs/status.h"
#include "formats/cursor_record.h"
#include "formats/reference_tables.h"
#include "frame/run_output.h"
#include "nuclides/nuclide_table.h"

namespace viewer {

using formats::kCol2Path;
inline constexpr std::string_view kCursorPath = formats::kCursorFilePath;

// Everything a chart is drawn from.
struct ChartInputs {
  std::vector<NuclideState> states;  // of Refdata\Col2.if1
  Chart chart;                       // personal\NAME.bin
  // The page's alone (Output::kHtml):
  std::optional<nuclides::NuclideTable> table;  // the nuclide table, unless --no-data
  std::string table_source;                     // what the page cites for it
  std::optional<Notes> notes;                   // with --notes
  std::string notes_file;                       // the personal file's DOS path
};

// Reads the inputs of the chart that options name, in this order: the chart
// file and Col2.if1 opened (and refused where output is one of them), then
// Col2.if1 and the chart file read and checked; for the page the nuclide
// table, then the personal file and its index (refused where output is one
// of them). Any failure ends the run.
ChartInputs read_chart_inputs(dosfs::FileSystem& fs, const Options& options,
                              const frame::RunOutput& output);

// Opens input for reading; a failure ends the run ("file not found", with
// where to start when its folder is missing).
dosfs::File open_input(dosfs::FileSystem& fs, const frame::Named& input);

// Ends the run: file cannot be read, for status's reason.
[[noreturn]] void fail_to_read(std::string_view file, const dosfs::Status& status);

// A refusal of file ends the run with a line naming it.
void accept(std::string_view file, const Check& check);
template <typename T>
T accept(std::string_view file, Checked<T> checked) {
  if (!checked.ok()) accept(file, checked.refusal());
  return std::move(checked).value();
}

}  // namespace viewer
