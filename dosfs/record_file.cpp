// Records added at the end of a shared file, under a lock; see record_file.h.
#include "record_file.h"

#include <cerrno>
#include <cstdint>
#include <utility>

#include "dosfs/platform.h"

namespace dosfs {

RecordFile::RecordFile(RecordFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      path_(std::move(other.path_)),
      faults_(other.faults_) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    close().ignore();
    descriptor_ = std::exchange(other.descriptor_, -1);
    path_ = std::move(other.path_);
    faults_ = other.faults_;
  }
  return *this;
}

RecordFile::~RecordFile() { close().ignore(); }

int RecordFile::gate(Op op) const { return faults_ != nullptr ? faults_->check(op) : 0; }

Status RecordFile::lock() const {
  int error_number = gate(Op::kLock);
  if (error_number == 0) error_number = platform::lock_file(descriptor_);
  return Status(error_number, Op::kLock, path_);
}

Status RecordFile::open(FileSystem& fs, std::string_view dos_path, bool empty_first) {
  close().ignore();
  faults_ = &fs.faults();
  path_ = fs.resolve(dos_path);
  auto failed = [&](int error_number) { return Status(error_number, Op::kOpen, path_); };
  if (int injected = gate(Op::kOpen); injected != 0) return failed(injected);
  std::error_code ec;
  if (std::filesystem::is_directory(path_, ec)) return failed(EISDIR);
  int descriptor = -1;
  if (int error_number = platform::open_for_appending(path_, descriptor); error_number != 0) {
    return failed(error_number);
  }
  descriptor_ = descriptor;
  if (empty_first) {
    // Emptied under the lock, so that no record another program is adding
    // at this moment is torn. A device such as /dev/null or /dev/full has no
    // length to cut.
    Status status = lock();
    if (status.ok()) {
      int error_number = gate(Op::kTruncate);
      if (error_number == 0) error_number = platform::empty_file(descriptor_);
      status = Status(error_number, Op::kTruncate, path_);
      platform::unlock_file(descriptor_);
    }
    if (!status.ok()) {
      platform::close_descriptor(std::exchange(descriptor_, -1));
      return status;
    }
  }
  return {};
}

Status RecordFile::follow_path() {
  bool same = true;
  int error_number = gate(Op::kIdentify);
  if (error_number == 0) error_number = platform::names_descriptor(path_, descriptor_, same);
  if (error_number != 0) return Status(error_number, Op::kIdentify, path_);
  if (same) return {};
  platform::unlock_file(descriptor_);
  platform::close_descriptor(std::exchange(descriptor_, -1));
  int descriptor = -1;
  error_number = gate(Op::kOpen);
  if (error_number == 0) error_number = platform::open_for_appending(path_, descriptor);
  if (error_number != 0) return Status(error_number, Op::kOpen, path_);
  descriptor_ = descriptor;
  Status status = lock();
  if (!status.ok()) platform::close_descriptor(std::exchange(descriptor_, -1));
  return status;
}

Status RecordFile::append(const void* data, std::size_t size) {
  auto failed = [&](int error_number) { return Status(error_number, Op::kWrite, path_); };
  if (descriptor_ < 0) return failed(EBADF);
  if (size == 0) return {};
  if (Status status = lock(); !status.ok()) return status;
  if (Status status = follow_path(); !status.ok()) {
    if (descriptor_ >= 0) platform::unlock_file(descriptor_);
    return status;
  }
  // Where the record begins: the end of the file under the lock. A record
  // added behind part of one would stand off its place.
  std::int64_t start = 0;
  int error_number = gate(Op::kIdentify);
  if (error_number == 0) error_number = platform::file_size(descriptor_, start);
  if (error_number != 0) {
    platform::unlock_file(descriptor_);
    return Status(error_number, Op::kIdentify, path_);
  }
  if (start % static_cast<std::int64_t>(size) != 0) {
    platform::unlock_file(descriptor_);
    return failed(kNotWholeRecords);
  }
  std::size_t written = 0;
  error_number = gate(Op::kWrite);
  if (error_number == 0) error_number = platform::write_all(descriptor_, data, size, written);
  // The size limit and a full disk let part of a record in; it goes again,
  // and only it: while the lock is held nobody else adds to the file. The
  // cut passes the gate, but neither a fault it injects nor a stop keeps
  // this repair from being made, as with the removal of a temporary.
  if (error_number != 0 && written > 0) {
    if (gate(Op::kTruncate) != 0 || platform::cut_to(descriptor_, start) != 0) {
      platform::cut_to(descriptor_, start);
    }
  }
  platform::unlock_file(descriptor_);
  return failed(error_number);
}

Status RecordFile::close() {
  if (descriptor_ < 0) return {};
  int injected = gate(Op::kClose);
  int error_number = platform::close_descriptor(std::exchange(descriptor_, -1));
  if (injected != 0) return Status(injected, Op::kClose, path_);
  return Status(error_number, Op::kClose, path_);
}

}  // namespace dosfs
