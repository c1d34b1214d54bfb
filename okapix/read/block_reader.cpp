// Block reading; see block_reader.h.
#include "okapix/read/block_reader.h"

#include <cstring>

namespace okapix {

ReadBlock::ReadBlock(std::size_t bytes) : storage_(new char[bytes + kAlignment]), size_(bytes) {
  auto address = reinterpret_cast<std::uintptr_t>(storage_.get());
  data_ = storage_.get() + (kAlignment - address % kAlignment) % kAlignment;
}

// Each block begins on a boundary of kAlignment, as a block of its own does.
ReadBlocks::ReadBlocks(std::size_t count, std::size_t bytes)
    : all_(count *
           ((bytes + ReadBlock::kAlignment - 1) / ReadBlock::kAlignment * ReadBlock::kAlignment)) {
  const std::size_t stride =
      (bytes + ReadBlock::kAlignment - 1) / ReadBlock::kAlignment * ReadBlock::kAlignment;
  blocks_.reserve(count);
  for (std::size_t k = 0; k < count; ++k) blocks_.emplace_back(all_.data() + k * stride, bytes);
}

BlockReader::BlockReader(ByteSource& source, std::size_t max_bytes, std::size_t block_bytes,
                         std::int64_t origin)
    : source_(&source),
      max_bytes_(max_bytes),
      own_(std::make_unique<ReadBlock>(block_bytes)),
      block_(own_->data()),
      block_bytes_(block_bytes),
      origin_(origin),
      block_offset_(origin) {}

BlockReader::BlockReader(ByteSource& source, std::size_t max_bytes, const ReadBlock& block,
                         std::int64_t origin)
    : source_(&source),
      max_bytes_(max_bytes),
      block_(block.data()),
      block_bytes_(block.size()),
      origin_(origin),
      block_offset_(origin) {}

void BlockReader::refill() {
  // Keep the unread tail, at the place in the block that keeps every byte as
  // far from a 64-byte boundary as it is in the file. The reads that follow
  // take whole pages of the file, so they begin on a page boundary in the
  // file and on a 64-byte boundary in memory: the operating system copies
  // such reads several times faster than ones whose source and destination
  // are out of step.
  std::size_t tail = end_ - begin_;
  std::int64_t tail_offset = block_offset_ + static_cast<std::int64_t>(begin_);
  auto place = static_cast<std::size_t>(tail_offset % static_cast<std::int64_t>(kAlignment));
  if (begin_ != place) {
    std::memmove(block_ + place, block_ + begin_, tail);
    block_offset_ = tail_offset - static_cast<std::int64_t>(place);
    begin_ = place;
    end_ = place + tail;
  }
  while (!at_end_) {
    std::size_t want = (block_bytes_ - end_) / kPage * kPage;
    if (want == 0) break;
    std::size_t got = source_->read(block_ + end_, want);
    end_ += got;
    if (got < want) {
      at_end_ = true;
      error_ = source_->error();
    }
  }
}

bool BlockReader::next_run(ReadRun& run) {
  if (!at_end_) refill();
  std::size_t available = end_ - begin_;
  if (available == 0) return false;
  const char* start = block_ + begin_;
  std::size_t size = available;
  if (!at_end_) {
    // A read ends right after every line feed; in a full block without one,
    // every read takes max_bytes.
    std::size_t last_lf = available;
    while (last_lf > 0 && start[last_lf - 1] != '\n') --last_lf;
    size = last_lf > 0 ? last_lf : available / max_bytes_ * max_bytes_;
  }
  run.data = start;
  run.size = size;
  run.offset = block_offset_ + static_cast<std::int64_t>(begin_);
  begin_ += size;
  return true;
}

bool BlockReader::rewind() {
  begin_ = end_ = 0;
  block_offset_ = origin_;
  at_end_ = false;
  error_ = 0;
  if (!source_->rewind()) {
    error_ = source_->error();
    at_end_ = true;
    return false;
  }
  return true;
}

}  // namespace okapix
