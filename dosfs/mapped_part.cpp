// Parts of files mapped for reading; see mapped_part.h.
#include "dosfs/mapped_part.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "dosfs/file.h"
#include "dosfs/platform.h"

namespace dosfs {

// Maps a byte range of an open file, then hands it out in windows and gives back what was read.
// The MappedPart filled here owns the mapping and its guard until it is moved from, assigned over
// or destroyed. It keeps a plain pointer to the File, which must stay in place and open while
// windows are taken.
Status File::map(std::int64_t begin, std::int64_t end, MappedPart& part) const {
  part = MappedPart();
  if (int error_number = gate_error(Op::kMap); error_number != 0) {
    return Status(error_number, Op::kMap, path_);
  }
  if (begin < 0 || end <= begin) return Status(EINVAL, Op::kMap, path_);
  const auto granularity = static_cast<std::int64_t>(platform::map_granularity());
  // A mapping starts at a multiple of the granularity, so begin is rounded down: with 4096, begin
  // 10000 and end 20000 give offset 8192 and size 11808.
  const std::int64_t offset = begin / granularity * granularity;
  const auto size = static_cast<std::size_t>(end - offset);
  const char* address = nullptr;
  if (int error_number = platform::map_part(stream_, offset, size, address); error_number != 0) {
    return Status(error_number, Op::kMap, path_);
  }
  const int guard = platform::guard_part(address, size);
  if (guard < 0) {
    // part does not own the mapping yet, so its destructor would not undo it.
    platform::unmap_part(address, size);
    return Status(ENOMEM, Op::kMap, path_);
  }
  part.file_ = this;
  part.mapping_ = address;
  part.mapping_size_ = size;
  part.mapping_offset_ = offset;
  part.begin_ = begin;
  part.end_ = end;
  // Starts at the aligned offset, not at begin, so that the first release starts on a page
  // boundary.
  part.released_ = offset;
  part.guard_ = guard;
  return {};
}

// The default member values leave mapping_ null, so the assignment finds nothing to unmap.
MappedPart::MappedPart(MappedPart&& other) noexcept { *this = std::move(other); }

MappedPart& MappedPart::operator=(MappedPart&& other) noexcept {
  if (this != &other) {
    if (mapping_ != nullptr) {
      platform::unguard_part(guard_);
      platform::unmap_part(mapping_, mapping_size_);
    }
    file_ = std::exchange(other.file_, nullptr);
    mapping_ = std::exchange(other.mapping_, nullptr);
    mapping_size_ = std::exchange(other.mapping_size_, 0);
    mapping_offset_ = other.mapping_offset_;
    begin_ = other.begin_;
    end_ = other.end_;
    released_ = other.released_;
    guard_ = std::exchange(other.guard_, -1);
  }
  return *this;
}

MappedPart::~MappedPart() {
  if (mapping_ != nullptr) {
    platform::unguard_part(guard_);
    platform::unmap_part(mapping_, mapping_size_);
  }
}

Status MappedPart::take_window(std::int64_t offset, std::size_t size) {
  // Comes before file_ is used, which is null in an empty part. A refusal here is not counted by
  // the gate.
  if (mapping_ == nullptr || offset < begin_ || offset + static_cast<std::int64_t>(size) > end_) {
    return Status(EINVAL, Op::kMap);
  }
  if (int error_number = file_->gate_error(Op::kMap); error_number != 0) {
    return Status(error_number, Op::kMap, file_->path_);
  }
  return {};
}

void MappedPart::release_before(std::int64_t offset) {
  const auto page = static_cast<std::int64_t>(platform::map_granularity());
  // Rounded down to keep the page that holds offset: with 4096, offset 10000 releases only up to
  // 8192.
  const std::int64_t upto = std::min(offset, end_) / page * page;
  if (mapping_ == nullptr || upto <= released_) return;
  platform::release_part(at(released_), static_cast<std::size_t>(upto - released_));
  released_ = upto;
}

bool MappedPart::cut_short() const {
  return mapping_ != nullptr && platform::guard_tripped(guard_);
}

}  // namespace dosfs
