#include "okapix/index/scan_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "okapix/index/scan_reads.h"
#include "okapix/text/block_reader.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#define OKAPIX_SCAN_PIECES 1
#endif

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

#if OKAPIX_SCAN_PIECES

// What identifies the state of a file: it changed when any of it differs.
struct FileState {
  bool known = false;
  struct stat status {};
};

FileState state_of(int descriptor) {
  FileState state;
  state.known = descriptor >= 0 && fstat(descriptor, &state.status) == 0;
  return state;
}

bool same_state(const FileState& a, const FileState& b) {
  const struct stat& x = a.status;
  const struct stat& y = b.status;
  return a.known && b.known && x.st_dev == y.st_dev && x.st_ino == y.st_ino &&
         x.st_size == y.st_size && x.st_mtim.tv_sec == y.st_mtim.tv_sec &&
         x.st_mtim.tv_nsec == y.st_mtim.tv_nsec && x.st_ctim.tv_sec == y.st_ctim.tv_sec &&
         x.st_ctim.tv_nsec == y.st_ctim.tv_nsec;
}

// The bytes [offset, end) of a file, read with pread.
class PieceBytes final : public ByteSource {
 public:
  PieceBytes(int descriptor, std::int64_t offset, std::int64_t end)
      : descriptor_(descriptor), offset_(offset), end_(end) {}

  std::size_t read(char* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size && offset_ < end_) {
      std::size_t want = std::min(size - done, static_cast<std::size_t>(end_ - offset_));
      ssize_t got = pread(descriptor_, data + done, want, offset_);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        error_ = errno;
        return done;
      }
      if (got == 0) {  // the file ends before it did when the scan began
        cut_short_ = true;
        return done;
      }
      done += static_cast<std::size_t>(got);
      offset_ += got;
    }
    return done;
  }
  int error() const override { return error_; }
  bool rewind() override { return false; }  // a piece is read once
  bool cut_short() const { return cut_short_; }

 private:
  int descriptor_;
  std::int64_t offset_;
  std::int64_t end_;
  int error_ = 0;
  bool cut_short_ = false;
};

// The first line start at or after offset (0 < offset < size): the byte
// after the first line feed from offset - 1 on, or size.
std::int64_t line_start_from(int descriptor, std::int64_t offset, std::int64_t size) {
  char window[4096];
  for (std::int64_t at = offset - 1; at < size;) {
    auto want = static_cast<std::size_t>(std::min<std::int64_t>(sizeof window, size - at));
    ssize_t got = pread(descriptor, window, want, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return size;  // the piece's own reads will meet the failure
    const void* lf = std::memchr(window, '\n', static_cast<std::size_t>(got));
    if (lf != nullptr) return at + (static_cast<const char*>(lf) - window) + 1;
    at += got;
  }
  return size;
}

ScanSummary scan_piece(int descriptor, std::int64_t begin, std::int64_t end, const ScanPlan& plan) {
  PieceBytes bytes(descriptor, begin, end);
  BlockReader reader(bytes, kMaxRead, plan.block_bytes, begin);
  ScanSummary summary = scan_blocks(reader, plan.one_by_one);
  if (summary.fault == ScanFault::kNone && bytes.cut_short()) summary.fault = ScanFault::kChanged;
  return summary;
}

// The file's size bytes in pieces of about piece_bytes, over threads.
ScanSummary scan_pieces(int descriptor, std::int64_t size, std::int64_t piece_bytes,
                        unsigned threads, const ScanPlan& plan) {
  std::int64_t count = (size + piece_bytes - 1) / piece_bytes;
  std::vector<std::int64_t> starts(static_cast<std::size_t>(count) + 1, size);
  starts[0] = 0;
  for (std::int64_t k = 1; k < count; ++k) {
    std::int64_t start = line_start_from(descriptor, k * piece_bytes, size);
    starts[static_cast<std::size_t>(k)] = std::max(start, starts[static_cast<std::size_t>(k - 1)]);
  }
  std::vector<ScanSummary> summaries(static_cast<std::size_t>(count));
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> first_fault{summaries.size()};  // no piece after it counts
  auto work = [&] {
    for (std::size_t k; (k = next.fetch_add(1)) < summaries.size();) {
      if (k > first_fault.load()) continue;
      summaries[k] = scan_piece(descriptor, starts[k], starts[k + 1], plan);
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

#endif

}  // namespace

ScanSummary scan_file(dosfs::File& file, const ScanPlan& plan) {
#if OKAPIX_SCAN_PIECES
  int descriptor = file.descriptor();
  FileState before = state_of(descriptor);
  std::int64_t size = before.known ? static_cast<std::int64_t>(before.status.st_size) : 0;
  std::int64_t piece_bytes = static_cast<std::int64_t>(plan.piece_bytes);
  unsigned threads = std::max(plan.threads, 1u);
  if (piece_bytes == 0 && size >= kThreadsPayFrom) {
    threads = static_cast<unsigned>(std::min<std::int64_t>(threads, size / kBytesPerThread));
    // Four pieces a thread, so that one slowed down by the machine holds up
    // the end less.
    piece_bytes = (size + 4 * threads - 1) / (4 * threads);
  }
  ScanSummary summary;
  bool in_pieces =
      before.known && S_ISREG(before.status.st_mode) && threads > 1 && piece_bytes > 0 && size > 0;
  if (in_pieces) {
    summary = scan_pieces(descriptor, size, piece_bytes, threads, plan);
  } else {
    BlockReader reader(file, kMaxRead, plan.block_bytes);
    summary = scan_blocks(reader, plan.one_by_one);
  }
  // A file that changed under the scan gives no index; one whose state
  // cannot be had (no regular file) is read as it comes.
  if (before.known && S_ISREG(before.status.st_mode) && summary.fault != ScanFault::kReadError &&
      !same_state(before, state_of(descriptor))) {
    summary.fault = ScanFault::kChanged;
  }
  return summary;
#else
  BlockReader reader(file, kMaxRead, plan.block_bytes);
  return scan_blocks(reader, plan.one_by_one);
#endif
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
