#include "okapix/index/scan_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include "dosfs/processors.h"
#include "okapix/index/scan_reads.h"
#include "okapix/text/block_reader.h"
#include "okapix/text/mapped_reader.h"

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

// Where a piece may begin near nominal (0 < nominal < size): right after the
// first line feed at or after nominal - 1, if one lies within
// kEdgeSearchBytes; else -1, and the piece before runs on over this one. A
// line without line feed for that long breaks the length rule (or is hidden
// behind a zero byte, which one thread reads as well as many), so the search
// never runs through a file without line feeds.
std::int64_t edge_near(int descriptor, std::int64_t nominal, std::int64_t size) {
  char window[kEdgeSearchBytes];
  const std::int64_t at = nominal - 1;
  const auto want = static_cast<std::size_t>(std::min<std::int64_t>(sizeof window, size - at));
  ssize_t got = 0;
  do {
    got = pread(descriptor, window, want, at);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return -1;  // the piece's own reads will meet the failure
  const void* lf = std::memchr(window, '\n', static_cast<std::size_t>(got));
  if (lf == nullptr) return -1;
  return at + (static_cast<const char*>(lf) - window) + 1;
}

// The bytes [begin, end) of the file, mapped where the system maps it (and
// the plan allows), else read with pread.
ScanSummary scan_piece(const dosfs::File& file, std::int64_t begin, std::int64_t end,
                       const ScanPlan& plan, std::size_t window_bytes) {
  if (begin >= end) return {};
  if (plan.mapped) {
    dosfs::MappedPart part;
    const dosfs::Status mapped = file.map(begin, end, part);
    if (mapped.ok()) {
      MappedReader reader(part, kMaxRead, window_bytes);
      ScanSummary summary = scan_blocks(reader, plan.one_by_one);
      if (summary.fault == ScanFault::kNone && part.cut_short())
        summary.fault = ScanFault::kChanged;
      return summary;
    }
    if (mapped.error_number() != ENOSYS && mapped.error_number() != ENODEV) {
      ScanSummary failed;
      failed.fault = ScanFault::kReadError;
      failed.error_number = mapped.error_number();
      return failed;
    }
  }
  PieceBytes bytes(file.descriptor(), begin, end);
  BlockReader reader(bytes, kMaxRead, plan.block_bytes, begin);
  ScanSummary summary = scan_blocks(reader, plan.one_by_one);
  if (summary.fault == ScanFault::kNone && bytes.cut_short()) summary.fault = ScanFault::kChanged;
  return summary;
}

// The window of a mapped piece: small enough that the windows of all
// threads stay within kMappedWindows of resident memory.
std::size_t window_for(unsigned threads, const ScanPlan& plan) {
  if (plan.window_bytes != 0) return plan.window_bytes;
  const std::size_t share = kMappedWindows / std::max(threads, 1u) / kPage * kPage;
  return std::clamp(share, kSmallestWindow, kLargestWindow);
}

// Runs work on threads threads at once, this one among them: each thread
// starts up to two more before it works, so that all of them run after a few
// thread starts rather than after one start each in turn. A thread that the
// system refuses leaves its share to the others.
void run_team(unsigned member, unsigned threads, const std::function<void()>& work) {
  std::thread helpers[2];
  for (unsigned i = 0; i < 2; ++i) {
    const unsigned helper = 2 * member + 1 + i;
    if (helper >= threads) break;
    try {
      helpers[i] = std::thread(run_team, helper, threads, std::cref(work));
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (std::thread& helper : helpers) {
    if (helper.joinable()) helper.join();
  }
}

// The file's size bytes in the pieces that begin near nominal[k] (nominal[0]
// is 0), over threads. Each piece finds its own edges, so that the threads
// begin at once.
ScanSummary scan_pieces(const dosfs::File& file, std::int64_t size,
                        const std::vector<std::int64_t>& nominal, unsigned threads,
                        const ScanPlan& plan) {
  const int descriptor = file.descriptor();
  const std::size_t window_bytes = window_for(threads, plan);
  std::vector<ScanSummary> summaries(nominal.size());
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> first_fault{summaries.size()};  // no piece after it counts
  const std::function<void()> work = [&] {
    for (std::size_t k; (k = next.fetch_add(1)) < summaries.size();) {
      if (k > first_fault.load()) continue;
      const std::int64_t begin = k == 0 ? 0 : edge_near(descriptor, nominal[k], size);
      if (begin < 0) continue;  // the piece before takes its bytes
      std::int64_t end = size;
      for (std::size_t j = k + 1; j < nominal.size(); ++j) {
        const std::int64_t edge = edge_near(descriptor, nominal[j], size);
        if (edge >= 0) {
          end = edge;
          break;
        }
      }
      summaries[k] = scan_piece(file, begin, end, plan, window_bytes);
      if (summaries[k].fault != ScanFault::kNone) {
        std::size_t known = first_fault.load();
        while (k < known && !first_fault.compare_exchange_weak(known, k)) {
        }
      }
    }
  };
  run_team(0, std::min<unsigned>(threads, static_cast<unsigned>(summaries.size())), work);

  ScanSummary summary;
  for (const ScanSummary& piece : summaries) merge_summary(summary, piece);
  return summary;
}

#endif

}  // namespace

std::vector<std::int64_t> piece_starts(std::int64_t size, unsigned threads,
                                       std::size_t piece_bytes) {
  std::vector<std::int64_t> starts{0};
  if (size <= 0) return starts;
  if (piece_bytes != 0) {
    for (auto at = static_cast<std::int64_t>(piece_bytes); at < size;
         at += static_cast<std::int64_t>(piece_bytes)) {
      starts.push_back(at);
    }
    return starts;
  }
  threads = std::max(threads, 1u);
  for (std::int64_t at = 0;;) {
    std::int64_t piece = std::max((size - at) / (2 * std::int64_t{threads}), kSmallestPiece);
    piece = (piece + kPage - 1) / kPage * kPage;
    at += piece;
    if (at >= size) break;
    starts.push_back(at);
  }
  return starts;
}

ScanSummary scan_file(dosfs::File& file, const ScanPlan& plan) {
#if OKAPIX_SCAN_PIECES
  int descriptor = file.descriptor();
  FileState before = state_of(descriptor);
  std::int64_t size = before.known ? static_cast<std::int64_t>(before.status.st_size) : 0;
  unsigned threads = plan.threads;
  if (plan.piece_bytes == 0) {
    // Below kThreadsPayFrom threads cost more than they save; above it each
    // takes at least kBytesPerThread.
    if (size < kThreadsPayFrom) {
      threads = 1;
    } else {
      if (threads == 0) threads = dosfs::usable_processors();
      threads = static_cast<unsigned>(std::min<std::int64_t>(threads, size / kBytesPerThread));
    }
  }
  threads = std::max(threads, 1u);
  ScanSummary summary;
  const bool regular = before.known && S_ISREG(before.status.st_mode) && size > 0;
  if (regular && threads > 1) {
    summary = scan_pieces(file, size, piece_starts(size, threads, plan.piece_bytes), threads, plan);
  } else if (regular && plan.mapped && size >= kMappedFrom) {
    summary = scan_piece(file, 0, size, plan, window_for(1, plan));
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
