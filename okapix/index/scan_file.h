// The scan of a whole personal file, over one core or several: its source
// is read once (okapix/read/read_once.h), in pieces over threads where the
// file is large enough to pay, each run of whole reads scanned by
// scan_reads() (or, for the plain path that tests hold it to,
// scan_reads_one_by_one()), and the summaries of the runs and pieces merged
// in file order by merge_summary().
//
// A file that changes while it is scanned gives ScanFault::kChanged, never
// an index of bytes that were not the file's at any one time, and a failure
// to tell gives ScanFault::kReadError, as the reading tells them.
#pragma once

#include "okapix/index/scan_summary.h"
#include "okapix/read/read_plan.h"
#include "okapix/read/source.h"

namespace okapix {

struct ScanPlan {
  ReadPlan reading;         // how the file is read
  bool one_by_one = false;  // the plain path, read by read
};

// Scans the personal file from its start.
ScanSummary scan_file(Source& source, const ScanPlan& plan);

}  // namespace okapix
