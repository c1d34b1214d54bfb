#include "okapix/read/watched_bytes.h"

#include <algorithm>

namespace okapix {

std::uint64_t WatchedBytes::add(std::uint64_t digest, const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    digest ^= static_cast<unsigned char>(data[i]);
    digest *= 1099511628211ull;
  }
  return digest;
}

std::size_t WatchedBytes::read(char* data, std::size_t size) {
  const std::size_t got = inner_.read(data, size);
  if (!hold_passes_) {
    // Counted only.
  } else if (passes_ == 0) {
    pass_digest_ = add(pass_digest_, data, got);
  } else if (pass_length_ < first_length_) {
    // Only the part that the first pass read too is held to it.
    const auto common = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(got), first_length_ - pass_length_));
    pass_digest_ = add(pass_digest_, data, common);
    if (pass_length_ + static_cast<std::int64_t>(common) == first_length_ &&
        pass_digest_ != first_digest_) {
      differed_ = true;
    }
  }
  pass_length_ += static_cast<std::int64_t>(got);
  return got;
}

bool WatchedBytes::rewind() {
  if (passes_ == 0 && pass_length_ > 0) {
    first_length_ = pass_length_;
    first_digest_ = pass_digest_;
    passes_ = 1;
  }
  pass_length_ = 0;
  pass_digest_ = kBasis;
  return inner_.rewind();
}

bool WatchedBytes::same_bytes() const {
  if (differed_) return false;
  // The pass now going on has come to its end (the caller asks at the end):
  // one that gave fewer bytes than the first found a shorter file.
  return passes_ == 0 || pass_length_ >= first_length_;
}

}  // namespace okapix
