// The personal-file scanner: one checking pass over a personal file that
// stops at the first line breaking a rule (personal_rules.h) and, when the
// whole file passes, writes the index file.
//
// The positions of the index are gathered in the same pass: a line's start
// is known when it is read, and they are written only once every line has
// passed, so the index file is the one a second pass would have made.
#pragma once

#include "okapix/index/personal_rules.h"
#include "okapix/index/scan_file.h"
#include "okapix/run.h"

namespace okapix {

// Runs the scan over run.input_file; run.work_buffer holds the index file's
// path, which is made in the directory of run.input_path. Returns when the
// index file is written (run.output_file, not yet committed); every failure
// ends the run through print_and_end.
void scan_personal_file(Run& run, const ScanPlan& plan);

}  // namespace okapix
