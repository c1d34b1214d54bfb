// A file's reads in pieces over threads; see file_pieces.h.
#include "okapix/text/file_pieces.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace okapix {
namespace {

// Reads up to size bytes of file at offset; how many, or -1 with errno set.
long long read_at(const dosfs::File& file, char* data, std::size_t size, std::int64_t offset) {
#if defined(_WIN32)
  (void)file, (void)data, (void)size, (void)offset;
  errno = ENOSYS;
  return -1;
#else
  ssize_t got = 0;
  do {
    got = pread(file.descriptor(), data, size, offset);
  } while (got < 0 && errno == EINTR);
  return got;
#endif
}

// Where a piece may begin near start (0 < start < size): right after the
// first line feed at or after start - 1, within kEdgeSearchBytes; else -1,
// and the piece before runs on over this one.
std::int64_t edge_near(const dosfs::File& file, std::int64_t start, std::int64_t size) {
  char window[kEdgeSearchBytes];
  const std::int64_t at = start - 1;
  const auto want = static_cast<std::size_t>(std::min<std::int64_t>(sizeof window, size - at));
  const long long got = read_at(file, window, want, at);
  if (got <= 0) return -1;  // the piece's own reads will meet the failure
  const void* lf = std::memchr(window, '\n', static_cast<std::size_t>(got));
  if (lf == nullptr) return -1;
  return at + (static_cast<const char*>(lf) - window) + 1;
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

}  // namespace

std::optional<std::int64_t> file_size_if_regular(const dosfs::File& file) {
#if defined(_WIN32)
  (void)file;
  return std::nullopt;
#else
  struct stat status {};
  if (file.descriptor() < 0 || fstat(file.descriptor(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(status.st_size);
#endif
}

unsigned threads_for(std::int64_t size, unsigned threads) {
  if (size < kThreadsPayFrom) return 1;
  return static_cast<unsigned>(
      std::clamp<std::int64_t>(size / kBytesPerThread, 1, std::max(threads, 1u)));
}

std::vector<std::int64_t> piece_starts(std::int64_t begin, std::int64_t size, unsigned threads,
                                       std::size_t piece_bytes) {
  std::vector<std::int64_t> starts{begin};
  if (size <= begin) return starts;
  if (piece_bytes != 0) {
    for (std::int64_t at = begin + static_cast<std::int64_t>(piece_bytes); at < size;
         at += static_cast<std::int64_t>(piece_bytes)) {
      starts.push_back(at);
    }
    return starts;
  }
  threads = std::max(threads, 1u);
  for (std::int64_t at = begin;;) {
    const std::int64_t piece = std::max((size - at) / (2 * std::int64_t{threads}), kSmallestPiece);
    at = (at + piece + kPage - 1) / kPage * kPage;
    if (at >= size) break;
    starts.push_back(at);
  }
  return starts;
}

std::size_t window_for(unsigned threads, const PieceReading& reading) {
  if (reading.window_bytes != 0) return reading.window_bytes;
  const std::size_t share = kMappedWindows / std::max(threads, 1u) /
                            static_cast<std::size_t>(kPage) * static_cast<std::size_t>(kPage);
  return std::clamp(share, kSmallestWindow, kLargestWindow);
}

std::size_t PieceRuns::Bytes::read(char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size && offset_ < end_ && error_ == 0) {
    const std::size_t want = std::min(size - done, static_cast<std::size_t>(end_ - offset_));
    const long long got = read_at(file_, data + done, want, offset_);
    if (got < 0) {
      error_ = errno != 0 ? errno : EIO;
      break;
    }
    if (got == 0) {  // the file ends before it did when the reading began
      cut_short_ = true;
      break;
    }
    done += static_cast<std::size_t>(got);
    offset_ += got;
  }
  return done;
}

PieceRuns::PieceRuns(const dosfs::File& file, std::int64_t begin, std::int64_t end,
                     const PieceReading& reading, std::size_t window_bytes) {
  if (begin >= end) return;
  if (reading.mapped) {
    const dosfs::Status mapped = file.map(begin, end, part_);
    if (mapped.ok()) {
      mapped_.emplace(part_, reading.max_read, window_bytes);
      return;
    }
    // A system or a file system that maps no files: the piece is read.
    if (mapped.error_number() != ENOSYS && mapped.error_number() != ENODEV) {
      error_ = mapped.error_number();
      return;
    }
  }
  bytes_.emplace(file, begin, end);
  block_.emplace(*bytes_, reading.max_read, reading.block_bytes, begin);
}

bool PieceRuns::next_run(ReadRun& run) {
  if (mapped_) return mapped_->next_run(run);
  if (block_) return block_->next_run(run);
  return false;
}

int PieceRuns::error() const {
  if (error_ != 0) return error_;
  if (mapped_) return mapped_->error();
  if (block_) return block_->error();
  return 0;
}

bool PieceRuns::cut_short() const {
  if (mapped_) return part_.cut_short();
  return bytes_ && bytes_->cut_short();
}

void work_in_pieces(const dosfs::File& file, std::int64_t size,
                    const std::vector<std::int64_t>& starts, unsigned threads,
                    const std::function<bool(std::size_t, std::int64_t, std::int64_t)>& work) {
  const std::size_t count = starts.size();
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> first_stop{count};  // no piece after it counts
  const std::function<void()> take_pieces = [&] {
    for (std::size_t k; (k = next.fetch_add(1)) < count;) {
      if (k > first_stop.load()) continue;
      const std::int64_t begin = k == 0 ? starts[0] : edge_near(file, starts[k], size);
      if (begin < 0) continue;  // the piece before takes its bytes
      std::int64_t end = size;
      for (std::size_t j = k + 1; j < count; ++j) {
        const std::int64_t edge = edge_near(file, starts[j], size);
        if (edge >= 0) {
          end = edge;
          break;
        }
      }
      if (!work(k, begin, end)) {
        std::size_t known = first_stop.load();
        while (k < known && !first_stop.compare_exchange_weak(known, k)) {
        }
      }
    }
  };
  run_team(0, std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(count))), take_pieces);
}

}  // namespace okapix
