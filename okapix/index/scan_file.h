// The scan of a whole personal file, over one core or several.
//
// A file large enough to pay is cut into pieces at line starts, which
// threads scan at the same time, each with its own reads (pread) and block;
// their summaries are merged in file order. A smaller file, or a run with one
// thread, is read from its stream, as the DOS program read it, as one piece.
// Either way each block of whole reads is scanned by scan_reads() (or, for
// the plain path that tests hold it to, scan_reads_one_by_one()) and the
// summaries merged by merge_summary().
//
// A file that changes while it is scanned (its size, times or identity
// differ at the end from the start) gives ScanFault::kChanged, never an
// index of bytes that were not the file's at any one time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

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
// Pieces begin large and grow smaller towards the end of the file, each a
// share of what is left (half of it over the threads) but no smaller than
// this, so that threads that the machine slows down hold up the end little.
inline constexpr std::int64_t kSmallestPiece = std::int64_t{1} << 20;
inline constexpr std::int64_t kPage = 4096;
// How far a piece's edge is looked for from where it would fall, for the
// next line start (see scan_file.cpp).
inline constexpr std::size_t kEdgeSearchBytes = 512;
// From this size on a file is mapped where the system maps files, piece by
// piece (each piece one mapping, walked a window at a time, each window
// given back once walked); a smaller one is read as the DOS program read
// it. The windows of all threads take about kMappedWindows of resident
// memory at most.
inline constexpr std::int64_t kMappedFrom = std::int64_t{1} << 20;
inline constexpr std::size_t kMappedWindows = std::size_t{8} << 20;
inline constexpr std::size_t kSmallestWindow = std::size_t{64} << 10;
inline constexpr std::size_t kLargestWindow = std::size_t{512} << 10;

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

// Where the pieces of a file of size bytes would begin, before each is moved
// on to a line start: 0 first, then every piece_bytes, or where piece_bytes
// is 0 the sizes that balance threads (kSmallestPiece), on page boundaries.
std::vector<std::int64_t> piece_starts(std::int64_t size, unsigned threads,
                                       std::size_t piece_bytes);

// The most threads that OKAPIX_THREADS may ask for.
inline constexpr unsigned kMostThreads = 1024;

// The number of threads that a value of OKAPIX_THREADS asks for: decimal
// digits alone (no sign, no blank) that make a number from 1 to kMostThreads;
// nullopt for any other text.
std::optional<unsigned> threads_asked(std::string_view setting);

}  // namespace okapix
