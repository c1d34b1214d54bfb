// A source read once; see read_once.h.
#include "okapix/read/read_once.h"

#include <algorithm>
#include <optional>

#include "okapix/read/block_reader.h"
#include "okapix/read/file_pieces.h"
#include "okapix/read/file_source.h"
#include "okapix/read/watched_bytes.h"

namespace okapix {
namespace {

// The least block that a file of known size, larger than that, is read
// into from its stream: a block's pages are given at their first use, and
// for a file of a few MiB those of a larger block cost more than the reads
// it saves.
constexpr std::int64_t kLeastStreamBlock = std::int64_t{128} << 10;

// The block that a stream of expected_size bytes (-1: not known) is read
// into: the plan's, or for a file an eighth of it from kLeastStreamBlock
// on, or for a small file one a page larger than the file, as small as the
// reads allow, which the allocator gives out of memory it holds instead of
// asking the system for a mapping of its own.
std::size_t stream_block(std::int64_t expected_size, std::size_t max_read, const ReadPlan& plan) {
  constexpr std::int64_t kPage = 4096;
  if (expected_size < 0) return plan.block_bytes;
  const std::int64_t least = static_cast<std::int64_t>(BlockReader::least_block(max_read));
  const std::int64_t fits = (expected_size / kPage + 2) * kPage;
  const std::int64_t eighth = std::max(kLeastStreamBlock, expected_size / 8 / kPage * kPage);
  const std::int64_t most =
      std::max(least, std::min(eighth, static_cast<std::int64_t>(plan.block_bytes)));
  return static_cast<std::size_t>(std::min(std::max(fits, least), most));
}

// The source's stream as one piece: counted, so that a file read to its end
// can be held to the size it had (expected_size; -1 for bytes of no size).
ReadResult read_stream(Source& source, std::size_t max_read, const ReadPlan& plan, PieceWork& work,
                       std::int64_t expected_size) {
  WatchedBytes bytes(source.bytes(), false);  // read once: counted only
  BlockReader reader(bytes, max_read, stream_block(expected_size, max_read, plan));
  work.begin(1);
  if (!work.take(0, reader)) return {ReadEnd::kStopped, 0, 1};
  if (reader.error() != 0) return {ReadEnd::kFailed, reader.error(), 1};
  // Read to its end, the file gave as many bytes as its size said: a file
  // cut short or grown under the read changed, whatever its times say.
  if (expected_size >= 0 && bytes.read_in_pass() != expected_size) {
    return {ReadEnd::kChanged, 0, 1};
  }
  return {ReadEnd::kWhole, 0, 1};
}

}  // namespace

ReadResult read_once(Source& source, std::size_t max_read, const ReadPlan& plan, PieceWork& work) {
  SourceFile* file = source.file();
  if (file == nullptr) return read_stream(source, max_read, plan, work, -1);
  if (!file->note_start()) return {ReadEnd::kFailed, file->error(), 0};
  const dosfs::FileIdentity& start = file->start();
  const std::int64_t size = start.size;
  const unsigned threads = threads_to_read(size, plan);
  const PieceReading reading{max_read, plan};
  ReadResult result;
  std::int64_t bytes_read = 0;
  const bool regular = start.regular && size > 0;
  if (regular && (threads > 1 || plan.piece_bytes != 0)) {
    result = read_pieces(file->file(), size, piece_starts(0, size, threads, plan.piece_bytes),
                         threads, reading, work, bytes_read);
  } else if (regular && plan.mapped && size >= kMappedFrom) {
    result = read_pieces(file->file(), size, {0}, 1, reading, work, bytes_read);
  } else {
    result = read_stream(source, max_read, plan, work, start.regular ? size : -1);
  }
  // A file that changed under the reading gives nothing; one that has no
  // states to tell apart (no regular file) is read as it comes.
  if (start.regular && result.end != ReadEnd::kFailed) {
    const std::optional<bool> unchanged = file->unchanged();
    if (!unchanged) return {ReadEnd::kFailed, file->error(), result.pieces};
    if (!*unchanged) result.end = ReadEnd::kChanged;
  }
  return result;
}

}  // namespace okapix
