// A byte source held in memory, for the tests of what reads a source in
// passes (the chart compile, the change check of a source), and for the
// benchmark of the walk, which cuts a file held in memory into runs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>

#include "okapix/read/byte_source.h"

namespace testing_support {

// Reads bytes, at most piece bytes a read (as a file comes in blocks). A test
// may change bytes between passes; rewind starts again at its first byte.
class MemoryBytes final : public okapix::ByteSource {
 public:
  explicit MemoryBytes(std::string text = {},
                       std::size_t piece = std::numeric_limits<std::size_t>::max())
      : bytes(std::move(text)), piece_(piece) {}
  std::size_t read(char* data, std::size_t size) override {
    const std::size_t got = std::min({size, piece_, bytes.size() - std::min(at_, bytes.size())});
    bytes.copy(data, got, std::min(at_, bytes.size()));
    at_ += got;
    return got;
  }
  int error() const override { return 0; }
  bool rewind() override {
    at_ = 0;
    return true;
  }

  std::string bytes;

 private:
  std::size_t piece_;
  std::size_t at_ = 0;
};

}  // namespace testing_support
