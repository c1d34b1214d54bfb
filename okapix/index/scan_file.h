// The scan of a whole personal file, over one core or several.
//
// A file large enough to pay is cut into pieces at line starts, which
// threads scan at the same time (okapix/read/file_pieces.h), each piece
// mapped where the system maps files and walked a window at a time, or else
// read into a block of its own; their summaries are merged in file order. A
// file of kMappedFrom or more that one thread scans is one such piece. A
// smaller file is read from its stream, as the DOS program read it. Either
// way each run of whole reads is scanned by scan_reads() (or, for the plain
// path that tests hold it to, scan_reads_one_by_one()) and the summaries
// merged by merge_summary().
//
// Pieces are read by threads only where the system reads one file at
// several offsets at once (dosfs::File::reads_in_parallel); elsewhere the
// file is one piece.
//
// A file that changes while it is scanned (its size, times or identity,
// File::identity(), differ at the end from the start, its stream gave other
// than as many bytes as its size said, or it turns out shorter than it was
// under its mapping) gives ScanFault::kChanged, never an index of bytes that
// were not the file's at any one time (as far as the file system's times
// tell: a rewrite of the same size within one tick of coarse times goes
// unseen); a failure to tell (a failed identity query) gives
// ScanFault::kReadError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "dosfs/file.h"
#include "okapix/index/scan_summary.h"
#include "okapix/read/file_pieces.h"

namespace okapix {

// A block of this size stays in the processor's second-level cache between
// the read that fills it and the walk over its lines.
inline constexpr std::size_t kScanBlock = std::size_t{256} << 10;

struct ScanPlan {
  // 0: one a processor that the run may use (dosfs::usable_processors()),
  // asked only of a file large enough for threads.
  unsigned threads = 1;
  // Size of the pieces; 0 lets the file's size choose (and a file below
  // kThreadsPayFrom stays one piece). Tests force small pieces, which
  // threads > 1 then scans over threads whatever the file's size.
  std::size_t piece_bytes = 0;
  std::size_t block_bytes = kScanBlock;  // at least 16 KiB
  bool one_by_one = false;               // the plain path, read by read
  // Mapped where the system maps files, from kMappedFrom on (and in pieces
  // whatever their size); false reads every piece, as tests compare.
  bool mapped = true;
  // The window of a mapped piece; 0 lets the number of threads choose.
  // Tests force small windows (more than kMaxRead bytes).
  std::size_t window_bytes = 0;
};

// Scans the open file from its start.
ScanSummary scan_file(dosfs::File& file, const ScanPlan& plan);

// The most threads that OKAPIX_THREADS may ask for.
inline constexpr unsigned kMostThreads = 1024;

// The number of threads that a value of OKAPIX_THREADS asks for: decimal
// digits alone (no sign, no blank) that make a number from 1 to kMostThreads;
// nullopt for any other text.
std::optional<unsigned> threads_asked(std::string_view setting);

}  // namespace okapix
