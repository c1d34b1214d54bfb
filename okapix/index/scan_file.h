// The scan of a whole personal file, over one core or several.
//
// A file large enough to pay is cut into pieces at line starts, which
// threads scan at the same time, each with its own reads (File::read_at) and
// block; their summaries are merged in file order. A smaller file, a run
// with one thread, or a system that takes reads one at a time
// (dosfs::File::reads_in_parallel), is read from its stream, as the DOS
// program read it, as one piece.
// Either way each block of whole reads is scanned by scan_reads() (or, for
// the plain path that tests hold it to, scan_reads_one_by_one()) and the
// summaries merged by merge_summary().
//
// A file that changes while it is scanned (its size, times or identity,
// File::identity(), differ at the end from the start, or its stream gave
// other than as many bytes as its size said) gives ScanFault::kChanged,
// never an index of bytes that were not the file's at any one time (as far
// as the file system's times tell: a rewrite of the same size within one
// tick of coarse times goes unseen); a failure to tell (a failed identity query) gives
// ScanFault::kReadError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "dosfs/file.h"
#include "okapix/index/scan_summary.h"

namespace okapix {

// A block of this size stays in the processor's second-level cache between
// the read that fills it and the walk over its lines.
inline constexpr std::size_t kScanBlock = std::size_t{256} << 10;
// Below this size threads cost more than they save.
inline constexpr std::int64_t kThreadsPayFrom = std::int64_t{8} << 20;
// Each thread takes at least this much of a file.
inline constexpr std::int64_t kBytesPerThread = std::int64_t{2} << 20;

struct ScanPlan {
  unsigned threads = 1;
  // Size of the pieces; 0 lets the file's size choose (and a file below
  // kThreadsPayFrom stays one piece). Tests force small pieces.
  std::size_t piece_bytes = 0;
  std::size_t block_bytes = kScanBlock;  // at least 16 KiB
  bool one_by_one = false;               // the plain path, read by read
};

// Scans the open file from its start.
ScanSummary scan_file(dosfs::File& file, const ScanPlan& plan);

// The number of threads that OKAPIX_THREADS asks for (a whole number from 1
// up, given as its value), or else the number of processors.
unsigned scan_threads(std::optional<std::string_view> okapix_threads);

}  // namespace okapix
