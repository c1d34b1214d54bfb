/*
 * Serves lines as pointers into one reused block, without copying them out. next() calls refill()
 * once fewer than max_bytes_ unread bytes remain, so a whole read lies in one piece before it is
 * cut. Both work on begin_, end_ and block_offset_, and refill() moves the bytes that an earlier
 * line.data points at.
 */
#include "indexer/line_reader.h"

#include <cstring>

namespace okapix {

LineReader::LineReader(dosfs::File& file, std::size_t max_bytes, std::size_t block_bytes)
    : file_(&file), max_bytes_(max_bytes), block_(block_bytes) {}

void LineReader::refill() {
  // Keep the unread tail, then fill the block up behind it.
  std::size_t tail = end_ - begin_;
  // With begin_ 65400 and end_ 65536, 136 bytes move to the front and block_offset_ grows by
  // 65400, so the sum block_offset_ + begin_, which next() reports, stays the same.
  if (begin_ > 0) {
    std::memmove(block_.data(), block_.data() + begin_, tail);
    block_offset_ += static_cast<std::int64_t>(begin_);
    begin_ = 0;
    end_ = tail;
  }
  while (end_ < block_.size() && !at_end_) {
    std::size_t want = block_.size() - end_;
    std::size_t got = file_->read(block_.data() + end_, want);
    end_ += got;
    // A short read means end of file or failure; the bytes it did bring are still served.
    if (got < want) {
      at_end_ = true;
      error_ = file_->error();
    }
  }
}

bool LineReader::next(LineRead& line) {
  if (end_ - begin_ < max_bytes_ && !at_end_) refill();
  std::size_t available = end_ - begin_;
  if (available == 0) return false;
  const char* start = block_.data() + begin_;
  std::size_t limit = available < max_bytes_ ? available : max_bytes_;
  const void* lf = std::memchr(start, '\n', limit);
  std::size_t size =
      lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) + 1 : limit;
  const void* zero = std::memchr(start, '\0', size);
  line.data = start;
  line.size = size;
  line.visible =
      zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - start) : size;
  line.offset = block_offset_ + static_cast<std::int64_t>(begin_);
  begin_ += size;
  return true;
}

bool LineReader::rewind() {
  begin_ = end_ = 0;
  block_offset_ = 0;
  at_end_ = false;
  error_ = 0;
  if (!file_->rewind()) {
    error_ = file_->error();
    at_end_ = true;
    return false;
  }
  return true;
}

}  // namespace okapix
