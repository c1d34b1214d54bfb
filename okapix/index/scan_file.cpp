#include "okapix/index/scan_file.h"

#include <algorithm>
#include <vector>

#include "dosfs/processors.h"
#include "okapix/index/scan_reads.h"
#include "okapix/read/block_reader.h"
#include "okapix/read/file_pieces.h"
#include "okapix/read/watched_bytes.h"

namespace okapix {
namespace {

PieceReading reading_of(const ScanPlan& plan) {
  PieceReading reading;
  reading.max_read = kMaxRead;
  reading.mapped = plan.mapped;
  reading.window_bytes = plan.window_bytes;
  reading.block_bytes = plan.block_bytes;
  return reading;
}

ScanSummary scan_block(const ReadRun& run, bool one_by_one) {
  std::string_view reads(run.data, run.size);
  return one_by_one ? scan_reads_one_by_one(reads, run.offset) : scan_reads(reads, run.offset);
}

// Every run of reads from reader (a BlockReader or a MappedReader), scanned
// and merged, up to the first fault.
template <typename Reader>
ScanSummary scan_blocks(Reader& reader, bool one_by_one) {
  ScanSummary summary;
  ReadRun run;
  while (summary.fault == ScanFault::kNone && reader.next_run(run)) {
    merge_summary(summary, scan_block(run, one_by_one));
  }
  if (summary.fault == ScanFault::kNone && reader.error() != 0) {
    summary.fault = ScanFault::kReadError;
    summary.error_number = reader.error();
  }
  return summary;
}

// A scan that stopped on a failure of the file.
ScanSummary read_failure(int error_number) {
  ScanSummary summary;
  summary.fault = ScanFault::kReadError;
  summary.error_number = error_number;
  return summary;
}

// The bytes [begin, end) of the file, as file_pieces.h reads a piece.
ScanSummary scan_piece(const dosfs::File& file, std::int64_t begin, std::int64_t end,
                       const ScanPlan& plan, std::size_t window_bytes) {
  PieceRuns runs(file, begin, end, reading_of(plan), window_bytes);
  ScanSummary summary = scan_blocks(runs, plan.one_by_one);
  if (summary.fault == ScanFault::kNone && runs.cut_short()) summary.fault = ScanFault::kChanged;
  return summary;
}

// The file's size bytes in the pieces that begin near starts[k], over
// threads, merged in file order; none after the first that ends in a fault.
ScanSummary scan_pieces(const dosfs::File& file, std::int64_t size,
                        const std::vector<std::int64_t>& starts, unsigned threads,
                        const ScanPlan& plan) {
  const std::size_t window_bytes = window_for(threads, reading_of(plan));
  std::vector<ScanSummary> summaries(starts.size());
  work_in_pieces(file, size, starts, threads,
                 [&](std::size_t k, std::int64_t begin, std::int64_t end) {
                   summaries[k] = scan_piece(file, begin, end, plan, window_bytes);
                   return summaries[k].fault == ScanFault::kNone;
                 });
  ScanSummary summary;
  for (const ScanSummary& piece : summaries) merge_summary(summary, piece);
  return summary;
}

}  // namespace

ScanSummary scan_file(dosfs::File& file, const ScanPlan& plan) {
  const std::optional<dosfs::FileIdentity> before = file.identity();
  if (!before) return read_failure(file.status().error_number());
  const std::int64_t size = before->size;
  unsigned threads = std::max(plan.threads, 1u);
  if (plan.piece_bytes == 0) {
    const bool ask = plan.threads == 0 && size >= kThreadsPayFrom;
    threads = threads_for(size, ask ? dosfs::usable_processors() : threads);
  }
  if (!dosfs::File::reads_in_parallel()) threads = 1;
  ScanSummary summary;
  const bool regular = before->regular && size > 0;
  if (regular && threads > 1) {
    summary =
        scan_pieces(file, size, piece_starts(0, size, threads, plan.piece_bytes), threads, plan);
  } else if (regular && plan.mapped && size >= kMappedFrom) {
    summary = scan_piece(file, 0, size, plan, window_for(1, reading_of(plan)));
  } else {
    FileBytes file_bytes(file);
    WatchedBytes bytes(file_bytes, false);  // read once: counted only
    BlockReader reader(bytes, kMaxRead, plan.block_bytes);
    summary = scan_blocks(reader, plan.one_by_one);
    // Read to its end, the file gave as many bytes as its size said: a file
    // cut short or grown under the read changed, whatever its times say.
    if (before->regular && summary.fault == ScanFault::kNone && bytes.read_in_pass() != size) {
      summary.fault = ScanFault::kChanged;
    }
  }
  // A file that changed under the scan gives no index; one that has no
  // states to tell apart (no regular file) is read as it comes.
  if (before->regular && summary.fault != ScanFault::kReadError) {
    const std::optional<dosfs::FileIdentity> after = file.identity();
    if (!after) return read_failure(file.status().error_number());
    if (*after != *before) summary.fault = ScanFault::kChanged;
  }
  return summary;
}

std::optional<unsigned> threads_asked(std::string_view setting) {
  if (setting.empty()) return std::nullopt;
  unsigned value = 0;
  for (char c : setting) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > kMostThreads) return std::nullopt;
  }
  if (value < 1) return std::nullopt;
  return value;
}

}  // namespace okapix
