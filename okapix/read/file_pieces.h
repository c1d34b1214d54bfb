// A file's reads in pieces that several threads take at once: a source read
// once (read_once.h), and the rest of one read in passes (source_reader.h),
// are read so when they are large enough.
//
// The bytes from a first line start to the end of the file are cut into
// pieces at line starts, so that each piece begins and ends where a read
// does (a read ends at every line feed). Each piece is read by one thread,
// as runs of whole reads (PieceRuns): where several threads read, each into
// the block it keeps for all its pieces; where one thread reads, into its
// block too, or, where the plan asks for it, mapped where the system maps
// files, a window at a time (in a process of one thread a window given back
// costs the system nothing more: with several, each one interrupts every
// other processor the process runs on). The
// threads start each other, each on a processor of its own
// (dosfs::ThreadPlaces), and find the edges of the pieces they take
// themselves, so that all of them begin within a few thread starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "dosfs/file.h"
#include "dosfs/mapped_part.h"
#include "okapix/read/block_reader.h"
#include "okapix/read/byte_source.h"
#include "okapix/read/mapped_reader.h"
#include "okapix/read/read_plan.h"

namespace okapix {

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
// next line start. A line without line feed for that long breaks every
// length rule (or hides behind a zero byte, which one thread reads as well
// as many), so the search never runs through a file without line feeds.
inline constexpr std::size_t kEdgeSearchBytes = 512;
// From this size on a file that one thread reads is mapped where the plan
// asks for it and the system maps files, piece by piece (each piece one mapping, walked a window of
// kMappedWindow at a time, each window given back once walked); a smaller
// one is read as the DOS program read it.
inline constexpr std::int64_t kMappedFrom = std::int64_t{1} << 20;
inline constexpr std::size_t kMappedWindow = std::size_t{512} << 10;

// How a file is read in pieces: as the plan says, in reads of at most
// max_read bytes (read_rule.h).
struct PieceReading {
  std::size_t max_read = 0;
  ReadPlan plan;
};

// The number of threads that pay for size bytes, of at most threads: one
// every kBytesPerThread, or where thread_cost_bytes is not 0 the square
// root of size / thread_cost_bytes (ReadPlan::thread_cost_bytes).
unsigned threads_for(std::int64_t size, unsigned threads, std::int64_t thread_cost_bytes = 0);

// The number of threads that read size bytes as plan says: 1 where the
// system reads a file at one offset at a time (dosfs::File::reads_in_parallel).
unsigned threads_to_read(std::int64_t size, const ReadPlan& plan);

// Where the pieces of the bytes [begin, size) would begin, before each is
// moved on to a line start: begin first, then every piece_bytes, or where
// piece_bytes is 0 the sizes that balance threads (kSmallestPiece), on page
// boundaries.
std::vector<std::int64_t> piece_starts(std::int64_t begin, std::int64_t size, unsigned threads,
                                       std::size_t piece_bytes);

// The runs of whole reads of the bytes [begin, end) of a file, which begin
// and end where reads do: with a block, read into it (read_at); else mapped
// where the system maps files and the plan allows, else read into a block of
// their own.
class PieceRuns final : public RunStream {
 public:
  // REQUIRES: block, where given, outlives the runs and holds at least
  // 2 * reading.max_read + 8 KiB.
  PieceRuns(const dosfs::File& file, std::int64_t begin, std::int64_t end,
            const PieceReading& reading, const ReadBlock* block);
  PieceRuns(const PieceRuns&) = delete;
  PieceRuns& operator=(const PieceRuns&) = delete;

  // The next run; false at the end of the piece or on a failure.
  bool next_run(ReadRun& run) override;
  // errno of the failure that ended the runs, 0 when none did.
  int error() const;
  // True when the file turned out shorter than the piece: it changed while
  // it was read.
  bool cut_short() const;
  // The bytes of the runs handed out.
  std::int64_t bytes() const { return handed_; }

 private:
  // The bytes [offset, end) of the file, read at their positions.
  class Bytes final : public ByteSource {
   public:
    Bytes(const dosfs::File& file, std::int64_t offset, std::int64_t end)
        : file_(file), offset_(offset), end_(end) {}
    std::size_t read(char* data, std::size_t size) override;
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

  dosfs::MappedPart part_;
  std::optional<MappedReader> mapped_;
  std::optional<Bytes> bytes_;
  std::optional<BlockReader> block_;
  int error_ = 0;
  std::int64_t handed_ = 0;  // bytes of the runs handed out
};

// Works on the pieces that begin near starts[k] (starts[0] itself a line
// start) up to size, over threads threads, this one among them (member 0;
// the others numbered on from 1, fewer where there are fewer pieces):
// work(member, k, begin, end) for piece k, [begin, end), on the thread of
// that member, in no set order, whose false says that no piece after k
// counts (it may then be left undone). Piece k begins after the first line
// feed at or after starts[k] - 1 when one lies within kEdgeSearchBytes;
// else it is empty, and the piece before runs on over it.
void work_in_pieces(
    const dosfs::File& file, std::int64_t size, const std::vector<std::int64_t>& starts,
    unsigned threads,
    const std::function<bool(unsigned, std::size_t, std::int64_t, std::int64_t)>& work);

// Reads the pieces that begin near starts up to size, as work_in_pieces()
// cuts them, over threads threads, handing the runs of each to work: mapped
// where one thread reads them all (and the plan and the system map them),
// else each thread reading its pieces into a block of its own. The first
// piece in file order that did not go to its end (work stopped, a read
// failed, or the file turned out shorter than it was) ends the reading
// there. bytes_read is the sum of the bytes of the pieces that count.
ReadResult read_pieces(const dosfs::File& file, std::int64_t size,
                       const std::vector<std::int64_t>& starts, unsigned threads,
                       const PieceReading& reading, PieceWork& work, std::int64_t& bytes_read);

}  // namespace okapix
