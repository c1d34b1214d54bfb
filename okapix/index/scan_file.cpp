#include "okapix/index/scan_file.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "okapix/index/scan_reads.h"
#include "okapix/text/block_reader.h"
#include "okapix/text/watched_bytes.h"

namespace okapix {
namespace {

ScanSummary scan_block(const ReadRun& run, bool one_by_one) {
  std::string_view reads(run.data, run.size);
  return one_by_one ? scan_reads_one_by_one(reads, run.offset) : scan_reads(reads, run.offset);
}

// Every block of reads from reader, scanned and merged, up to the first
// fault.
ScanSummary scan_blocks(BlockReader& reader, bool one_by_one) {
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

// The bytes [offset, end) of a file, read at their positions.
class PieceBytes final : public ByteSource {
 public:
  PieceBytes(const dosfs::File& file, std::int64_t offset, std::int64_t end)
      : file_(file), offset_(offset), end_(end) {}

  std::size_t read(char* data, std::size_t size) override {
    const auto want = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(size), end_ - offset_));
    if (want == 0 || error_ != 0) return 0;
    const dosfs::ReadAt got = file_.read_at(data, want, offset_);
    offset_ += static_cast<std::int64_t>(got.size);
    if (!got.status.ok()) {
      error_ = got.status.error_number();
    } else if (got.size < want) {
      cut_short_ = true;  // the file ends before it did when the scan began
    }
    return got.size;
  }
  int error() const override { return error_; }
  bool rewind() override { return false; }  // a piece is read once
  bool cut_short() const { return cut_short_; }

 private:
  const dosfs::File& file_;
  std::int64_t offset_;
  std::int64_t end_;
  int error_ = 0;
  bool cut_short_ = false;
};

// Where the first line at or after offset begins (0 < offset < size): the
// byte after the first line feed in [offset - 1, limit - 1), or nullopt when
// there is none there (the line that holds offset then goes on to limit or
// further) or it cannot be read (the piece's own reads meet the failure).
std::optional<std::int64_t> line_start_within(const dosfs::File& file, std::int64_t offset,
                                              std::int64_t limit) {
  char window[4096];
  for (std::int64_t at = offset - 1; at < limit - 1;) {
    auto want = static_cast<std::size_t>(std::min<std::int64_t>(sizeof window, limit - 1 - at));
    const dosfs::ReadAt got = file.read_at(window, want, at);
    if (got.size == 0) return std::nullopt;
    const void* lf = std::memchr(window, '\n', got.size);
    if (lf != nullptr) return at + (static_cast<const char*>(lf) - window) + 1;
    at += static_cast<std::int64_t>(got.size);
  }
  return std::nullopt;
}

ScanSummary scan_piece(const dosfs::File& file, std::int64_t begin, std::int64_t end,
                       const ScanPlan& plan) {
  PieceBytes bytes(file, begin, end);
  BlockReader reader(bytes, kMaxRead, plan.block_bytes, begin);
  ScanSummary summary = scan_blocks(reader, plan.one_by_one);
  if (summary.fault == ScanFault::kNone && bytes.cut_short()) summary.fault = ScanFault::kChanged;
  return summary;
}

// The file's size bytes in pieces of about piece_bytes, over threads.
ScanSummary scan_pieces(const dosfs::File& file, std::int64_t size, std::int64_t piece_bytes,
                        unsigned threads, const ScanPlan& plan) {
  std::int64_t count = (size + piece_bytes - 1) / piece_bytes;
  // Piece k begins at the first line start at or after k * piece_bytes.
  // Found from the last piece back, each search ends where the next piece's
  // begins: one without a line feed there begins where the next one does,
  // so that every byte is looked at once at most, even in a file with no
  // line feed at all.
  std::vector<std::int64_t> starts(static_cast<std::size_t>(count) + 1, size);
  starts[0] = 0;
  for (std::int64_t k = count - 1; k >= 1; --k) {
    const auto at = static_cast<std::size_t>(k);
    const std::int64_t limit = std::min((k + 1) * piece_bytes, size);
    starts[at] = line_start_within(file, k * piece_bytes, limit).value_or(starts[at + 1]);
  }
  std::vector<ScanSummary> summaries(static_cast<std::size_t>(count));
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> first_fault{summaries.size()};  // no piece after it counts
  auto work = [&] {
    for (std::size_t k; (k = next.fetch_add(1)) < summaries.size();) {
      if (k > first_fault.load()) continue;
      summaries[k] = scan_piece(file, starts[k], starts[k + 1], plan);
      if (summaries[k].fault != ScanFault::kNone) {
        std::size_t known = first_fault.load();
        while (k < known && !first_fault.compare_exchange_weak(known, k)) {
        }
      }
    }
  };
  std::vector<std::thread> workers;
  unsigned helpers = std::min<unsigned>(threads, static_cast<unsigned>(count)) - 1;
  for (unsigned i = 0; i < helpers; ++i) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();

  ScanSummary summary;
  for (const ScanSummary& piece : summaries) merge_summary(summary, piece);
  return summary;
}

}  // namespace

ScanSummary scan_file(dosfs::File& file, const ScanPlan& plan) {
  const std::optional<dosfs::FileIdentity> before = file.identity();
  if (!before) return read_failure(file.status().error_number());
  const std::int64_t size = before->size;
  std::int64_t piece_bytes = static_cast<std::int64_t>(plan.piece_bytes);
  unsigned threads = std::max(plan.threads, 1u);
  if (piece_bytes == 0 && size >= kThreadsPayFrom) {
    threads = static_cast<unsigned>(std::min<std::int64_t>(threads, size / kBytesPerThread));
    // Four pieces a thread, so that one slowed down by the machine holds up
    // the end less.
    piece_bytes = (size + 4 * threads - 1) / (4 * threads);
  }
  ScanSummary summary;
  if (before->regular && threads > 1 && piece_bytes > 0 && size > 0 &&
      dosfs::File::reads_in_parallel()) {
    summary = scan_pieces(file, size, piece_bytes, threads, plan);
  } else {
    FileBytes file_bytes(file);
    WatchedBytes bytes(file_bytes);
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

unsigned scan_threads(std::optional<std::string_view> okapix_threads) {
  if (okapix_threads) {
    unsigned value = 0;
    std::string_view text = *okapix_threads;
    bool digits = !text.empty() && text.size() <= 4;
    for (char c : text) {
      if (c < '0' || c > '9') digits = false;
      if (digits) value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (digits && value >= 1) return value;
  }
  return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace okapix
