// The scan of a piece of a personal file held in memory: reads that follow
// each other, whole (the piece begins where a read begins and ends where one
// ends, or at the end of the file). It stops at the first read that breaks a
// rule.
#pragma once

#include <cstdint>
#include <string_view>

#include "okapix/index/scan_summary.h"

namespace okapix {

// Read by read, rule by rule: the plain way, which the fast one is held to.
ScanSummary scan_reads_one_by_one(std::string_view reads, std::int64_t offset);

// The same result, many lines at a time: the walk (line_walk.h) takes the
// lines without "$", and the reads from where it cannot go on are taken one
// by one. offset is the position of reads[0] in the file.
ScanSummary scan_reads(std::string_view reads, std::int64_t offset);

}  // namespace okapix
