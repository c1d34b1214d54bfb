// Reading a mapped part; see mapped_reader.h.
#include "okapix/read/mapped_reader.h"

#include <algorithm>

namespace okapix {

MappedReader::MappedReader(dosfs::MappedPart& part, std::size_t max_bytes, std::size_t window_bytes)
    : part_(part), max_bytes_(max_bytes), window_bytes_(window_bytes), next_(part.begin()) {}

bool MappedReader::next_run(ReadRun& run) {
  if (error_ != 0 || next_ >= part_.end()) return false;
  // The window before this one is walked: the system may have it back.
  part_.release_before(next_);
  const auto left = static_cast<std::size_t>(part_.end() - next_);
  const std::size_t window = std::min(left, window_bytes_);
  if (dosfs::Status status = part_.take_window(next_, window); !status.ok()) {
    error_ = status.error_number();
    return false;
  }
  const char* start = part_.at(next_);
  std::size_t size = window;
  if (window < left) {
    // A read ends right after every line feed; in a window without one,
    // every read takes max_bytes.
    std::size_t last_lf = window;
    while (last_lf > 0 && start[last_lf - 1] != '\n') --last_lf;
    size = last_lf > 0 ? last_lf : window / max_bytes_ * max_bytes_;
  }
  run.data = start;
  run.size = size;
  run.offset = next_;
  next_ += static_cast<std::int64_t>(size);
  return true;
}

}  // namespace okapix
