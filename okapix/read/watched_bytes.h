// A byte source that watches what it gives: the bytes of each pass over the
// file (from one rewind to the next) are counted, and every pass is held to
// the bytes that the first pass gave where both read, so that a file read
// several times, as the chart source is, can be told to have changed under
// the run even where its size and times say nothing (a file system with
// coarse timestamps, a rewrite of the same length within one tick).
#pragma once

#include <cstdint>

#include "okapix/read/byte_source.h"

namespace okapix {

class WatchedBytes final : public ByteSource {
 public:
  // REQUIRES: inner outlives this. A source that is read once need not be
  // held to anything (hold_passes false): its bytes are only counted, not
  // hashed, which would cost several instructions a byte.
  explicit WatchedBytes(ByteSource& inner, bool hold_passes = true)
      : inner_(inner), hold_passes_(hold_passes) {}

  std::size_t read(char* data, std::size_t size) override;
  int error() const override { return inner_.error(); }
  bool rewind() override;

  // The bytes given since the last rewind.
  std::int64_t read_in_pass() const { return pass_length_; }
  // False once a later pass, having read as far as the first one did, gave
  // other bytes than it at the same places; or when the pass now going on,
  // asked at its end, gave fewer bytes than the first (a shorter file). A
  // pass rewound before it read that far is held to nothing.
  bool same_bytes() const;

 private:
  // FNV-1a, 64 bits.
  static std::uint64_t add(std::uint64_t digest, const char* data, std::size_t size);

  ByteSource& inner_;
  bool hold_passes_;
  int passes_ = 0;                 // 1 once a pass that gave bytes was rewound
  std::int64_t first_length_ = 0;  // the bytes of the first pass that gave any
  std::uint64_t first_digest_ = 0;
  std::int64_t pass_length_ = 0;
  std::uint64_t pass_digest_ = kBasis;  // of the pass's first first_length_ bytes
  bool differed_ = false;

  static constexpr std::uint64_t kBasis = 14695981039346656037ull;
};

}  // namespace okapix
