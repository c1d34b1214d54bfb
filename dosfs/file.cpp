// Binary streams behind the counted, failable gate; see file.h.
#include "dosfs/file.h"

#include <cerrno>
#include <utility>

#include "dosfs/platform.h"

namespace dosfs {

// Operations ask the gate first and go on only when it gives 0. gate() also records a refusal in
// status_, while the const gate_error() just hands back the errno, which lets read_at() leave the
// File unchanged. Success does not clear status_, so it tells of the last failure, not of the last
// call. One File at a time owns the stream: moves and close() leave nullptr behind, so it is
// closed once.
File::File(File&& other) noexcept
    : stream_(std::exchange(other.stream_, nullptr)),
      faults_(other.faults_),
      path_(std::move(other.path_)),
      status_(std::move(other.status_)) {}

File& File::operator=(File&& other) noexcept {
  // Without this test a move onto itself would close the stream and then keep the dangling
  // pointer.
  if (this != &other) {
    if (stream_ != nullptr) std::fclose(stream_);
    stream_ = std::exchange(other.stream_, nullptr);
    faults_ = other.faults_;
    path_ = std::move(other.path_);
    status_ = std::move(other.status_);
  }
  return *this;
}

File::~File() {
  if (stream_ != nullptr) std::fclose(stream_);
}

const Status& File::fail(Op op, int error_number) {
  status_ = Status(error_number, op, path_);
  return status_;
}

int File::gate_error(Op op) const {
  // A closed or moved-from File fails before the plan is asked, so the call is not counted.
  if (stream_ == nullptr) return EBADF;
  return faults_ != nullptr ? faults_->check(op) : 0;
}

bool File::gate(Op op) {
  if (int error_number = gate_error(op); error_number != 0) {
    fail(op, error_number);
    return false;
  }
  return true;
}

std::size_t File::read(void* data, std::size_t size) {
  if (!gate(Op::kRead)) return 0;
  errno = 0;
  std::size_t got = std::fread(data, 1, size, stream_);
  if (got < size && std::ferror(stream_)) {
    fail(Op::kRead, errno_or_io());
    // Left set, the error flag would make a later short read at the end of the file look like a
    // failure.
    std::clearerr(stream_);
  }
  return got;
}

ReadAt File::read_at(void* data, std::size_t size, std::int64_t offset) const {
  ReadAt result;
  int error_number = gate_error(Op::kRead);
  // The gate comes first, so a negative offset is still counted and an injected errno wins over
  // EINVAL.
  if (error_number == 0 && offset < 0) error_number = EINVAL;
  if (error_number == 0) {
    error_number = platform::read_at(stream_, data, size, offset, result.size);
  }
  result.status = Status(error_number, Op::kRead, path_);
  return result;
}

bool File::reads_in_parallel() { return platform::reads_in_parallel(); }

std::optional<FileIdentity> File::identity() {
  if (!gate(Op::kIdentify)) return std::nullopt;
  FileIdentity identity;
  if (int error_number = platform::identify(stream_, identity); error_number != 0) {
    fail(Op::kIdentify, error_number);
    return std::nullopt;
  }
  return identity;
}

Status File::write(const void* data, std::size_t size) {
  // Writing nothing succeeds without passing the gate, even on a closed File.
  if (size == 0) return {};
  if (!gate(Op::kWrite)) return status_;
  errno = 0;
  if (std::fwrite(data, 1, size, stream_) != size) {
    fail(Op::kWrite, errno_or_io());
    std::clearerr(stream_);
    return status_;
  }
  return {};
}

Status File::seek(std::int64_t offset, int whence) {
  if (!gate(Op::kSeek)) return status_;
  if (int error_number = platform::seek_stream(stream_, offset, whence); error_number != 0) {
    return fail(Op::kSeek, error_number);
  }
  return {};
}

std::int64_t File::tell() {
  if (!gate(Op::kTell)) return -1;
  std::int64_t position = -1;
  if (int error_number = platform::tell_stream(stream_, position); error_number != 0) {
    fail(Op::kTell, error_number);
    return -1;
  }
  return position;
}

// Takes up to four gated operations: tell, seek to the end, tell, seek back. From position 100 in
// a file of 500 bytes, here is 100 and end is 500. A failure after the first seek can leave the
// position at the end.
std::int64_t File::size() {
  std::int64_t here = tell();
  if (here < 0 || !seek(0, SEEK_END).ok()) return -1;
  std::int64_t end = tell();
  if (end < 0 || !seek(here, SEEK_SET).ok()) return -1;
  return end;
}

Status File::flush() {
  if (!gate(Op::kWrite)) return status_;
  errno = 0;
  if (std::fflush(stream_) != 0) return fail(Op::kWrite, errno_or_io());
  return {};
}

Status File::sync() {
  if (!gate(Op::kSync)) return status_;
  if (int error_number = platform::sync_stream(stream_); error_number != 0) {
    return fail(Op::kSync, error_number);
  }
  return {};
}

Status File::close() {
  if (stream_ == nullptr) return {};
  int injected = faults_ != nullptr ? faults_->check(Op::kClose) : 0;
  errno = 0;
  // The stream is closed even when a failure is injected, so no handle leaks. stream_ is emptied
  // because fclose() ends the stream whatever it returns.
  int result = std::fclose(std::exchange(stream_, nullptr));
  if (injected != 0) return fail(Op::kClose, injected);
  if (result != 0) return fail(Op::kClose, errno_or_io());
  return {};
}

}  // namespace dosfs
