// A file's reads in pieces that several threads take at once: the personal
// file's scan and the chart source's data lines are read so when they are
// large.
//
// The bytes from a first line start to the end of the file are cut into
// pieces at line starts, so that each piece begins and ends where a read
// does (a read ends at every line feed). Each piece is read by one thread,
// as runs of whole reads (PieceRuns): mapped where the system maps files, a
// window at a time, or else read into a block. The threads start each other
// and find the edges of the pieces they take themselves, so that all of them
// begin within a few thread starts.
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
// From this size on a file is mapped where the system maps files, piece by
// piece (each piece one mapping, walked a window at a time, each window
// given back once walked); a smaller one is read as the DOS program read
// it. The windows of all threads take about kMappedWindows of resident
// memory at most.
inline constexpr std::int64_t kMappedFrom = std::int64_t{1} << 20;
inline constexpr std::size_t kMappedWindows = std::size_t{4} << 20;
inline constexpr std::size_t kSmallestWindow = std::size_t{64} << 10;
inline constexpr std::size_t kLargestWindow = std::size_t{512} << 10;

// How a file is read in pieces.
struct PieceReading {
  std::size_t max_read = 0;                          // bytes of the longest read (read_rule.h)
  bool mapped = true;                                // false: every piece is read into a block
  std::size_t window_bytes = 0;                      // of a mapped piece; 0: chosen by the threads
  std::size_t block_bytes = std::size_t{256} << 10;  // of a piece that is read
};

// The number of threads that pay for size bytes, of at most threads.
unsigned threads_for(std::int64_t size, unsigned threads);

// The size of the open file where it is a regular file (one that can be
// read in pieces), else nullopt (and the failure of the query, if any, in
// the file's status()).
std::optional<std::int64_t> file_size_if_regular(dosfs::File& file);

// Where the pieces of the bytes [begin, size) would begin, before each is
// moved on to a line start: begin first, then every piece_bytes, or where
// piece_bytes is 0 the sizes that balance threads (kSmallestPiece), on page
// boundaries.
std::vector<std::int64_t> piece_starts(std::int64_t begin, std::int64_t size, unsigned threads,
                                       std::size_t piece_bytes);

// The window of a mapped piece when threads read at once: small enough that
// the windows of all of them stay within kMappedWindows.
std::size_t window_for(unsigned threads, const PieceReading& reading);

// The runs of whole reads of the bytes [begin, end) of a file, which begin
// and end where reads do: mapped where the system maps files and reading
// allows, else read into a block.
class PieceRuns {
 public:
  PieceRuns(const dosfs::File& file, std::int64_t begin, std::int64_t end,
            const PieceReading& reading, std::size_t window_bytes);
  PieceRuns(const PieceRuns&) = delete;
  PieceRuns& operator=(const PieceRuns&) = delete;

  // The next run; false at the end of the piece or on a failure.
  bool next_run(ReadRun& run);
  // errno of the failure that ended the runs, 0 when none did.
  int error() const;
  // True when the file turned out shorter than the piece: it changed while
  // it was read.
  bool cut_short() const;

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
};

// Works on the pieces that begin near starts[k] (starts[0] itself a line
// start) up to size, over threads threads, this one among them:
// work(k, begin, end) for piece k, [begin, end), in no set order, whose
// false says that no piece after k counts (it may then be left undone).
// Piece k begins after the first line feed at or after starts[k] - 1 when
// one lies within kEdgeSearchBytes; else it is empty, and the piece before
// runs on over it.
void work_in_pieces(const dosfs::File& file, std::int64_t size,
                    const std::vector<std::int64_t>& starts, unsigned threads,
                    const std::function<bool(std::size_t, std::int64_t, std::int64_t)>& work);

}  // namespace okapix
