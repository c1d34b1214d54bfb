// Where a block reader (block_reader.h) takes its bytes from: reads that go
// on from where the last one ended. An open file is one; the threaded scan
// of a personal file gives each piece of the file a source of its own.
#pragma once

#include <cstddef>

#include "dosfs/file.h"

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

// An open file as a byte source.
class FileBytes final : public ByteSource {
 public:
  FileBytes() = default;
  explicit FileBytes(dosfs::File& file) : file_(&file) {}
  std::size_t read(char* data, std::size_t size) override { return file_->read(data, size); }
  int error() const override { return file_->status().error_number(); }
  bool rewind() override { return file_->rewind().ok(); }

 private:
  dosfs::File* file_ = nullptr;
};

}  // namespace okapix
