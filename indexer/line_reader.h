// The line reads of OKAPIX, done the way the DOS program's C library did
// them, from large blocks.
//
// One read takes the bytes up to and including the next line feed, but at
// most max_bytes of them; the rest of a longer line is taken by the next read
// as a line of its own. The last line may lack its line feed. A zero byte
// ends what the program's tests see of a line (`visible`), while the read
// itself still runs to the line feed. `offset` is the byte position of the
// read's first byte in the file.
#pragma once

#include <cstdint>
#include <vector>

#include "dosfs/file.h"

namespace okapix {

struct LineRead {
  const char* data = nullptr;  // the bytes read; valid until the next read
  std::size_t size = 0;        // bytes read, line feed included
  std::size_t visible = 0;     // bytes before the first zero byte (<= size)
  std::int64_t offset = 0;     // position of data[0] in the file
};

class LineReader {
 public:
  // REQUIRES: file outlives the reader; 0 < max_bytes <= block_bytes / 2.
  LineReader(dosfs::File& file, std::size_t max_bytes, std::size_t block_bytes = 1 << 16);

  // The next read; false at the end of the file or when the file cannot be
  // read any further (error() then tells which).
  bool next(LineRead& line);
  // Back to the start of the file; false when the file cannot seek.
  bool rewind();
  // errno of a failed read or seek, 0 when none failed.
  int error() const { return error_; }

 private:
  void refill();

  dosfs::File* file_;
  std::size_t max_bytes_;
  std::vector<char> block_;
  std::size_t begin_ = 0;          // first unread byte in block_
  std::size_t end_ = 0;            // end of the valid bytes in block_
  std::int64_t block_offset_ = 0;  // file position of block_[0]
  bool at_end_ = false;
  int error_ = 0;
};

}  // namespace okapix
