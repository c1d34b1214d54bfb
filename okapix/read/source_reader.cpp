// A source read in passes; see source_reader.h.
#include "okapix/read/source_reader.h"

#include "okapix/read/file_pieces.h"
#include "okapix/read/file_source.h"

namespace okapix {

SourceReader::SourceReader(Source& source, std::size_t max_read)
    : source_(source), max_read_(max_read), watched_(source.bytes()), runs_(watched_, max_read) {
  if (SourceFile* file = source.file(); file != nullptr && !file->note_start()) {
    start_error_ = file->error();
  }
}

bool SourceReader::rewind() { return start_error_ == 0 && runs_.rewind(); }

std::optional<ReadResult> SourceReader::read_rest_in_pieces(std::int64_t begin,
                                                            const ReadPlan& plan, PieceWork& work) {
  SourceFile* file = source_.file();
  if (file == nullptr || start_error_ != 0 || !dosfs::File::reads_in_parallel()) {
    return std::nullopt;
  }
  // The file as it is now, which the pieces read to its end.
  const std::optional<dosfs::FileIdentity> now = file->file().identity();
  if (!now || !now->regular) return std::nullopt;
  const std::int64_t size = now->size;
  const unsigned threads = threads_to_read(size - begin, plan);
  if (size <= begin || (threads <= 1 && plan.piece_bytes == 0)) return std::nullopt;
  pieces_begin_ = begin;
  return read_pieces(file->file(), size, piece_starts(begin, size, threads, plan.piece_bytes),
                     threads, PieceReading{max_read_, plan}, work, pieces_read_);
}

ReadResult SourceReader::finish() {
  SourceFile* file = source_.file();
  if (file == nullptr) return {};
  if (start_error_ != 0) return {ReadEnd::kFailed, start_error_, 0};
  const std::optional<bool> unchanged = file->unchanged();
  if (!unchanged) return {ReadEnd::kFailed, file->error(), 0};
  // Up to where the pieces began and then by the pieces, or through the
  // pass.
  const std::int64_t read =
      pieces_read_ >= 0 ? pieces_begin_ + pieces_read_ : watched_.read_in_pass();
  if (!*unchanged || read != file->start().size || !watched_.same_bytes()) {
    return {ReadEnd::kChanged, 0, 0};
  }
  return {};
}

}  // namespace okapix
