// What a job reads, as the command line hands it over: bytes that come one
// after the other from a start that can be gone back to, and, where they are
// an open file's (file_source.h), that file. Only the reading layer looks at
// the file: to read it in pieces over threads where that pays, and to tell
// at the end whether it changed while it was read. A job reads its source
// once (read_once.h) or in passes (source_reader.h), and sees runs of whole
// reads, never the file.
#pragma once

#include "okapix/read/byte_source.h"

namespace okapix {

class SourceFile;  // file_source.h

class Source {
 public:
  // Bytes that are no file's, such as bytes in memory: read as they come,
  // never in pieces, and held to nothing but what the passes over them see.
  // REQUIRES: bytes outlive this.
  explicit Source(ByteSource& bytes) : bytes_(bytes) {}
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  ByteSource& bytes() const { return bytes_; }
  // The file behind the bytes, for the reading layer; null where there is
  // none.
  SourceFile* file() const { return file_; }

 protected:
  Source(ByteSource& bytes, SourceFile& file) : bytes_(bytes), file_(&file) {}

 private:
  ByteSource& bytes_;
  SourceFile* file_ = nullptr;
};

}  // namespace okapix
