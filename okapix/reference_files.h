// The host's reference files in Refdata, read for the chart job: the tables
// at its start, and what the passes take again later (ChartReferences of
// okapix/chart/compile_chart.h) when they come to it. Every failure ends the
// run with the message the DOS program gave, or with the reason of the
// failure it never reported.
#pragma once

#include <cstddef>
#include <string_view>

#include "dosfs/file.h"
#include "formats/chart_file.h"
#include "formats/reference_tables.h"
#include "okapix/chart/compile_chart.h"
#include "okapix/chart/nuclide_tables.h"

namespace okapix {

using formats::kCheckPath;
using formats::kCol2Path;
using formats::kFatPath;

// Loads Refdata\Col2.if1 and Refdata\Fat.if1 of fs; ends the run with a
// message when either cannot be opened or read, or when Col2.if1 holds more
// nuclide states than a chart file can address. Tables that hold nothing are
// refused later, by the passes (require_nuclide_states, require_mass_index
// of okapix/chart/nuclide_tables.h), so that the DOS program's messages keep
// their order.
ReferenceTables load_reference_tables(dosfs::FileSystem& fs);

// The size of Refdata\Col2.if1 now, in nuclide states.
std::size_t read_slot_count(dosfs::FileSystem& fs);
// Bytes 2 and 3 of Refdata\Check.if1.
formats::ChartTrailer read_chart_trailer(dosfs::FileSystem& fs);

// The reference files of fs as the passes ask for them.
ChartReferences reference_files(dosfs::FileSystem& fs);

}  // namespace okapix
