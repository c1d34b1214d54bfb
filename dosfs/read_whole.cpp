// A file read whole; see read_whole.h.
#include "dosfs/read_whole.h"

#include <cerrno>

namespace dosfs {

// Sizes the buffer from the reported size and fills it with one read, so bytes ends up complete or
// empty.
WholeFile read_whole(File& file, std::uint64_t most_bytes) {
  WholeFile whole;
  const std::int64_t size = file.size();
  if (size < 0) {
    whole.status = file.status();
    return whole;
  }
  whole.size = static_cast<std::uint64_t>(size);
  // The status stays ok here; only size above most_bytes tells the caller of it.
  if (whole.size > most_bytes) return whole;
  whole.bytes.resize(static_cast<std::size_t>(size));
  if (file.read(whole.bytes.data(), whole.bytes.size()) != whole.bytes.size()) {
    whole.bytes.clear();
    whole.status = file.status();
    // A short count without an error means the file ended early.
    if (whole.status.ok()) {
      whole.status = Status(EIO, Op::kRead);
      whole.cut_short = true;
    }
  }
  return whole;
}

}  // namespace dosfs
