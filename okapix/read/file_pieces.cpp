// A file's reads in pieces over threads; see file_pieces.h.
#include "okapix/read/file_pieces.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include "dosfs/processors.h"

namespace okapix {
namespace {

// Reads up to size bytes of file at offset: how many, or -1 with the
// failure's errno in error.
long long read_at(const dosfs::File& file, char* data, std::size_t size, std::int64_t offset,
                  int& error) {
  const dosfs::ReadAt got = file.read_at(data, size, offset);
  if (!got.status.ok() && got.size == 0) {
    error = got.status.error_number();
    return -1;
  }
  return static_cast<long long>(got.size);
}

// Where a piece may begin near start (0 < start < size): right after the
// first line feed at or after start - 1, within kEdgeSearchBytes; else -1,
// and the piece before runs on over this one.
std::int64_t edge_near(const dosfs::File& file, std::int64_t start, std::int64_t size) {
  char window[kEdgeSearchBytes];
  const std::int64_t at = start - 1;
  const auto want = static_cast<std::size_t>(std::min<std::int64_t>(sizeof window, size - at));
  int error = 0;
  const long long got = read_at(file, window, want, at, error);
  if (got <= 0) return -1;  // the piece's own reads will meet the failure
  const void* lf = std::memchr(window, '\n', static_cast<std::size_t>(got));
  if (lf == nullptr) return -1;
  return at + (static_cast<const char*>(lf) - window) + 1;
}

// The threads of a team that works on threads members at once, this thread
// among them (member 0). Each member starts up to two more, each on a
// processor of its own, before it works, so that all of them run after a
// few thread starts rather than after one start each in turn; a thread that
// the system refuses leaves its share to the others. Each ends once its
// work is done and member 0 joins them all: joined by the members that
// started them, the threads would end one level of starts after another,
// each level waiting for a sleeping processor to wake (0.16-0.42 ms of
// fifteen threads' run here).
class Team {
 public:
  Team(unsigned members, const std::function<void(unsigned)>& work)
      : members_(members), work_(work), threads_(members), placed_(members) {}

  // Works as member 0, then waits for every other member's end.
  void run() {
    work_as(0);
    for (unsigned member = 1; member < members_; ++member) {
      placed_[member].wait(false, std::memory_order_acquire);
      threads_[member].join();
    }
  }

 private:
  void work_as(unsigned member) {
    for (unsigned i = 0; i < 2; ++i) {
      const unsigned helper = 2 * member + 1 + i;
      if (helper >= members_) break;
      threads_[helper] = places_.start(helper, [this, helper] { work_as(helper); });
      if (!threads_[helper].started()) {
        // Neither this one nor the rest that this member would start, nor
        // any that they would start.
        for (unsigned refused = helper; refused < 2 * member + 3; ++refused) give_up(refused);
        break;
      }
      place(helper);
    }
    work_(member);
  }
  // Member and the members it would start have no thread.
  void give_up(unsigned member) {
    if (member >= members_) return;
    place(member);
    give_up(2 * member + 1);
    give_up(2 * member + 2);
  }
  void place(unsigned member) {
    placed_[member].store(true, std::memory_order_release);
    placed_[member].notify_one();
  }

  const unsigned members_;
  const std::function<void(unsigned)>& work_;
  const dosfs::ThreadPlaces places_;
  std::vector<dosfs::PlacedThread> threads_;  // of members from 1, joined by member 0
  std::vector<std::atomic<bool>> placed_;     // threads_ of the member is written
};

// The whole square root of n, rounded down.
std::int64_t whole_root(std::int64_t n) {
  std::uint64_t root = 0;
  for (std::uint64_t bit = std::uint64_t{1} << 31; bit != 0; bit >>= 1) {
    if ((root + bit) * (root + bit) <= static_cast<std::uint64_t>(n)) root += bit;
  }
  return static_cast<std::int64_t>(root);
}

}  // namespace

unsigned threads_for(std::int64_t size, unsigned threads, std::int64_t thread_cost_bytes) {
  if (size < kThreadsPayFrom) return 1;
  const std::int64_t pay =
      thread_cost_bytes > 0 ? whole_root(size / thread_cost_bytes) : size / kBytesPerThread;
  return static_cast<unsigned>(std::clamp<std::int64_t>(pay, 1, std::max(threads, 1u)));
}

unsigned threads_to_read(std::int64_t size, const ReadPlan& plan) {
  if (!dosfs::File::reads_in_parallel()) return 1;
  if (plan.piece_bytes != 0) return std::max(plan.threads, 1u);
  if (plan.threads != 0) return threads_for(size, plan.threads);
  if (size < kThreadsPayFrom) return 1;
  return threads_for(size, dosfs::usable_processors(), plan.thread_cost_bytes);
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

std::size_t PieceRuns::Bytes::read(char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size && offset_ < end_ && error_ == 0) {
    const std::size_t want = std::min(size - done, static_cast<std::size_t>(end_ - offset_));
    int error = 0;
    const long long got = read_at(file_, data + done, want, offset_, error);
    if (got < 0) {
      error_ = error != 0 ? error : EIO;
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
                     const PieceReading& reading, const ReadBlock* block) {
  if (begin >= end) return;
  if (block == nullptr && reading.plan.mapped) {
    const dosfs::Status mapped = file.map(begin, end, part_);
    if (mapped.ok()) {
      const std::size_t window =
          reading.plan.window_bytes != 0 ? reading.plan.window_bytes : kMappedWindow;
      mapped_.emplace(part_, reading.max_read, window);
      return;
    }
    // A system or a file system that maps no files: the piece is read.
    if (mapped.error_number() != ENOSYS && mapped.error_number() != ENODEV) {
      error_ = mapped.error_number();
      return;
    }
  }
  bytes_.emplace(file, begin, end);
  if (block != nullptr) {
    block_.emplace(*bytes_, reading.max_read, *block, begin);
  } else {
    block_.emplace(*bytes_, reading.max_read, reading.plan.block_bytes, begin);
  }
}

bool PieceRuns::next_run(ReadRun& run) {
  const bool got = mapped_ ? mapped_->next_run(run) : block_ && block_->next_run(run);
  if (got) handed_ += static_cast<std::int64_t>(run.size);
  return got;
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

void work_in_pieces(
    const dosfs::File& file, std::int64_t size, const std::vector<std::int64_t>& starts,
    unsigned threads,
    const std::function<bool(unsigned, std::size_t, std::int64_t, std::int64_t)>& work) {
  const std::size_t count = starts.size();
  // Each edge is found once, by whichever thread needs it first, and then
  // read by both pieces it parts: a search that failed once (a read that
  // failed, ends its piece earlier) must not give the two another edge each.
  // (Each search is one read of the file's gate, so that a run makes the
  // same operations however its threads meet.)
  constexpr std::int64_t kUnknown = INT64_MIN;
  constexpr std::int64_t kSought = INT64_MIN + 1;  // by another thread, just now
  std::vector<std::atomic<std::int64_t>> edges(count);
  for (std::atomic<std::int64_t>& edge : edges) edge.store(kUnknown, std::memory_order_relaxed);
  auto edge_of = [&](std::size_t k) {
    std::int64_t known = kUnknown;
    if (edges[k].compare_exchange_strong(known, kSought, std::memory_order_acq_rel)) {
      const std::int64_t found = k == 0 ? starts[0] : edge_near(file, starts[k], size);
      edges[k].store(found, std::memory_order_release);
      edges[k].notify_all();
      return found;
    }
    while (known == kSought) {
      edges[k].wait(kSought, std::memory_order_acquire);
      known = edges[k].load(std::memory_order_acquire);
    }
    return known;
  };
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> first_stop{count};  // no piece after it counts
  const std::function<void(unsigned)> take_pieces = [&](unsigned member) {
    for (std::size_t k; (k = next.fetch_add(1)) < count;) {
      if (k > first_stop.load()) continue;
      const std::int64_t begin = edge_of(k);
      if (begin < 0) continue;  // the piece before takes its bytes
      std::int64_t end = size;
      for (std::size_t j = k + 1; j < count; ++j) {
        const std::int64_t edge = edge_of(j);
        if (edge >= 0) {
          end = edge;
          break;
        }
      }
      if (!work(member, k, begin, end)) {
        std::size_t known = first_stop.load();
        while (k < known && !first_stop.compare_exchange_weak(known, k)) {
        }
      }
    }
  };
  const unsigned team = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(count)));
  if (team == 1) {
    take_pieces(0);
    return;
  }
  Team(team, take_pieces).run();
}

ReadResult read_pieces(const dosfs::File& file, std::int64_t size,
                       const std::vector<std::int64_t>& starts, unsigned threads,
                       const PieceReading& reading, PieceWork& work, std::int64_t& bytes_read) {
  // One thread maps its pieces, where the plan allows; several read theirs,
  // each into its block (whose pages the system gives it as it first reads
  // into them), all given back at once when the team is done.
  const std::size_t members =
      std::max<std::size_t>(1, std::min<std::size_t>(threads, starts.size()));
  const bool mapped = reading.plan.mapped && members == 1;
  const ReadBlocks blocks(mapped ? 0 : members, reading.plan.block_bytes);
  // How each piece ended, and its bytes; a piece that is never taken (it
  // has no bytes, or a piece before it stopped) counts as whole.
  std::vector<ReadResult> ends(starts.size());
  std::vector<std::int64_t> bytes(starts.size(), 0);
  work.begin(starts.size());
  work_in_pieces(file, size, starts, threads,
                 [&](unsigned member, std::size_t k, std::int64_t begin, std::int64_t end) {
                   const ReadBlock* block = mapped ? nullptr : &blocks[member];
                   PieceRuns runs(file, begin, end, reading, block);
                   ReadResult& piece = ends[k];
                   if (!work.take(k, runs)) {
                     piece.end = ReadEnd::kStopped;
                   } else if (runs.error() != 0) {
                     piece.end = ReadEnd::kFailed;
                     piece.error_number = runs.error();
                   } else if (runs.cut_short()) {
                     piece.end = ReadEnd::kChanged;
                   }
                   bytes[k] = runs.bytes();
                   return piece.end == ReadEnd::kWhole;
                 });
  bytes_read = 0;
  for (std::size_t k = 0; k < ends.size(); ++k) {
    bytes_read += bytes[k];
    if (ends[k].end != ReadEnd::kWhole) return {ends[k].end, ends[k].error_number, k + 1};
  }
  return {ReadEnd::kWhole, 0, ends.size()};
}

}  // namespace okapix
