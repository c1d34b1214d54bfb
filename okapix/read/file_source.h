// An open file as the source of a job (source.h): its bytes from its
// stream, and the file itself for the reading layer, which reads it in
// pieces over threads where that pays (file_pieces.h) and holds it at the
// end of a reading to the state it was in when the reading began: its
// identity (device and inode, size, times; dosfs::FileIdentity).
#pragma once

#include <cstddef>
#include <optional>

#include "dosfs/file.h"
#include "okapix/read/source.h"

namespace okapix {

// An open file's stream as a byte source.
class FileBytes final : public ByteSource {
 public:
  explicit FileBytes(dosfs::File& file) : file_(&file) {}
  std::size_t read(char* data, std::size_t size) override { return file_->read(data, size); }
  int error() const override { return file_->status().error_number(); }
  bool rewind() override { return file_->rewind().ok(); }

 private:
  dosfs::File* file_;
};

// The file behind a FileSource, as the reading layer looks at it.
class SourceFile {
 public:
  explicit SourceFile(dosfs::File& file) : file_(file) {}

  dosfs::File& file() const { return file_; }
  // Notes the file's state as a reading begins: its identity, one query of
  // the file's gate. False when the query fails (error()).
  bool note_start();
  // The state noted; REQUIRES: note_start() gave true.
  const dosfs::FileIdentity& start() const { return *start_; }
  // Whether the file is still in the state noted at the start: its
  // identity, taken again, is the same. nullopt when the query fails
  // (error()).
  std::optional<bool> unchanged();
  // errno of the failed query.
  int error() const { return file_.status().error_number(); }

 private:
  dosfs::File& file_;
  std::optional<dosfs::FileIdentity> start_;
};

class FileSource final : public Source {
 public:
  // REQUIRES: file is open at its start and outlives this. Nothing is asked
  // of it until a reading begins.
  explicit FileSource(dosfs::File& file) : Source(bytes_, file_), bytes_(file), file_(file) {}

 private:
  FileBytes bytes_;
  SourceFile file_;
};

}  // namespace okapix
