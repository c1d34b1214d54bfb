// Where a block reader (block_reader.h) takes its bytes from: reads that go
// on from where the last one ended. An open file's stream is one
// (file_source.h); a piece of a file read at its offsets is another
// (file_pieces.h); tests hold bytes in memory.
#pragma once

#include <cstddef>

namespace okapix {

class ByteSource {
 public:
  // Reads up to size bytes; fewer means the end of the bytes or an error.
  virtual std::size_t read(char* data, std::size_t size) = 0;
  // errno of a failed read or rewind, 0 when none failed.
  virtual int error() const = 0;
  // Back to the first byte; false when that fails.
  virtual bool rewind() = 0;

 protected:
  ~ByteSource() = default;
};

}  // namespace okapix
