// What a job and the reading layer say to each other: how a source is read
// (ReadPlan), the work a job does on the pieces of a source that threads
// read at once (PieceWork), and how a reading ended (ReadResult).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "okapix/read/read_run.h"

namespace okapix {

// A block of this size stays in the processor's second-level cache between
// the read that fills it and the walk over its lines.
inline constexpr std::size_t kReadBlock = std::size_t{256} << 10;

// How a source is read. A source large enough for threads to pay is read in
// pieces cut at line starts, over several threads (file_pieces.h); every
// way of reading gives a job the same reads.
struct ReadPlan {
  // 0: one a processor that the run may use (dosfs::usable_processors()),
  // asked only of a source large enough for threads, and no more than its
  // size pays for (threads_cost_bytes).
  unsigned threads = 1;
  // Where threads is 0, for a job whose work on each byte outweighs the
  // reading: the bytes of that work that cost as much as one more thread
  // (its start, its block, its share of the processors' caches), so that
  // the square root of the size over it gives the shortest run. 0 for a
  // thread every kBytesPerThread (file_pieces.h), which suits a walk that
  // costs little more than the reading.
  std::int64_t thread_cost_bytes = 0;
  // Size of the pieces; 0 lets the source's size choose (and below
  // kThreadsPayFrom it stays one piece). Tests force small pieces, which
  // are then read as pieces whatever the size, over threads where threads
  // > 1.
  std::size_t piece_bytes = 0;
  // Of a block that a source's stream, or a piece that is not mapped, is
  // read into; at least 16 KiB.
  std::size_t block_bytes = kReadBlock;
  // True: mapped where the system maps files and one thread reads (its
  // pieces whatever their size, a file read once from kMappedFrom on).
  // False, as a job reads: every piece read into a block, whose scan in the
  // processor's cache costs less than a mapping's faults and a walk over
  // bytes that are not (bench/README.md); tests compare the two. Several
  // threads read their pieces, in any case.
  bool mapped = false;
  // The window of a mapped piece; 0 for kMappedWindow. Tests force small
  // windows (more than the longest read).
  std::size_t window_bytes = 0;
};

// The most threads that OKAPIX_THREADS may ask for.
inline constexpr unsigned kMostThreads = 1024;

// The number of threads that a value of OKAPIX_THREADS asks for: decimal
// digits alone (no sign, no blank) that make a number from 1 to kMostThreads;
// nullopt for any other text.
std::optional<unsigned> threads_asked(std::string_view setting);

// What a job does with the pieces of a source, on the threads that read
// them.
class PieceWork {
 public:
  // Before any piece is taken: how many there are, numbered from 0 in the
  // order of the source.
  virtual void begin(std::size_t pieces) = 0;
  // Takes the runs of piece k, in the order of the source, to the end of
  // the piece or of what could be read of it (the reading's ReadResult says
  // which). Returns false to stop there: no piece after k counts, and it
  // may be left unread. Called on several threads at once, for each piece
  // at most once, in no set order; a piece with no bytes may not be taken.
  virtual bool take(std::size_t piece, RunStream& runs) = 0;

 protected:
  ~PieceWork() = default;
};

// How a reading ended.
enum class ReadEnd {
  kWhole,    // every piece read to its end, the source unchanged
  kStopped,  // the work stopped at a piece (PieceWork::take), the source unchanged
  kFailed,   // a read, or the look at the source's state, failed (error_number)
  kChanged,  // the source changed while it was read
};

struct ReadResult {
  ReadEnd end = ReadEnd::kWhole;
  int error_number = 0;  // of kFailed
  // The pieces whose work counts, in the order of the source: up to and
  // including the one at which the reading stopped, failed or found the
  // source cut short; all where it went to the end.
  std::size_t pieces = 0;
};

}  // namespace okapix
