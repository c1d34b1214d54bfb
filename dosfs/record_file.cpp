// Records added at the end of a shared file, under a lock; see record_file.h.
#include "record_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#if defined(_WIN32)
#include <io.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

namespace dosfs {

namespace {

#if defined(_WIN32)

// Windows has no advisory lock of this kind; records are still appended.
int open_for_appending(const std::filesystem::path& path) {
  return ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_APPEND | _O_BINARY, _S_IREAD | _S_IWRITE);
}
bool lock(int) { return true; }
void unlock(int) {}
std::int64_t file_size(int descriptor) { return ::_filelengthi64(descriptor); }
int cut_to(int descriptor, std::int64_t size) { return ::_chsize_s(descriptor, size); }
long write_some(int descriptor, const char* data, std::size_t size) {
  return ::_write(descriptor, data, static_cast<unsigned>(size));
}
int close_descriptor(int descriptor) { return ::_close(descriptor); }

#else

int open_for_appending(const std::filesystem::path& path) {
  int descriptor;
  do {
    descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

// False only when the lock is refused for a reason other than that the
// file system keeps no such locks (then the records go in unlocked, as
// they would on DOS).
bool lock(int descriptor) {
  while (::flock(descriptor, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    return errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL;
  }
  return true;
}

void unlock(int descriptor) { ::flock(descriptor, LOCK_UN); }

std::int64_t file_size(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return -1;
  return static_cast<std::int64_t>(status.st_size);
}

int cut_to(int descriptor, std::int64_t size) {
  return ::ftruncate(descriptor, static_cast<off_t>(size));
}

long write_some(int descriptor, const char* data, std::size_t size) {
  return static_cast<long>(::write(descriptor, data, size));
}

int close_descriptor(int descriptor) { return ::close(descriptor); }

#endif

int error_or_io() { return errno != 0 ? errno : EIO; }

}  // namespace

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

Status RecordFile::open(FileSystem& fs, std::string_view dos_path, bool empty_first) {
  close().ignore();
  faults_ = &fs.faults();
  path_ = fs.resolve(dos_path);
  auto failed = [&](int error_number) { return Status(error_number, Op::kOpen, path_); };
  if (int injected = faults_->check(Op::kOpen); injected != 0) return failed(injected);
  std::error_code ec;
  if (std::filesystem::is_directory(path_, ec)) return failed(EISDIR);
  errno = 0;
  int descriptor = open_for_appending(path_);
  if (descriptor < 0) return failed(error_or_io());
  if (empty_first) {
    // Emptied under the lock, so that no record another program is adding
    // at this moment is torn.
    errno = 0;
    if (!lock(descriptor)) {
      int error_number = error_or_io();
      close_descriptor(descriptor);
      return failed(error_number);
    }
    // A device such as /dev/null or /dev/full has no length to cut.
    struct stat status {};
    bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    errno = 0;
    int result = regular ? cut_to(descriptor, 0) : 0;
    int error_number = error_or_io();
    unlock(descriptor);
    if (result != 0) {
      close_descriptor(descriptor);
      return failed(error_number);
    }
  }
  descriptor_ = descriptor;
  return {};
}

Status RecordFile::append(const void* data, std::size_t size) {
  auto failed = [&](int error_number) { return Status(error_number, Op::kWrite, path_); };
  if (descriptor_ < 0) return failed(EBADF);
  if (int injected = faults_ != nullptr ? faults_->check(Op::kWrite) : 0; injected != 0) {
    return failed(injected);
  }
  if (size == 0) return {};
  errno = 0;
  if (!lock(descriptor_)) return failed(error_or_io());
  std::int64_t start = file_size(descriptor_);
  const char* bytes = static_cast<const char*>(data);
  std::size_t written = 0;
  int error_number = 0;
  while (written < size) {
    errno = 0;
    long got = write_some(descriptor_, bytes + written, size - written);
    if (got > 0) {
      written += static_cast<std::size_t>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      error_number = got == 0 ? EIO : error_or_io();
      break;
    }
  }
  // The size limit and a full disk let part of a record in; it goes again,
  // and only it: while the lock is held nobody else adds to the file.
  if (error_number != 0 && written > 0 && start >= 0) cut_to(descriptor_, start);
  unlock(descriptor_);
  return failed(error_number);
}

Status RecordFile::close() {
  if (descriptor_ < 0) return {};
  int injected = faults_ != nullptr ? faults_->check(Op::kClose) : 0;
  errno = 0;
  int result = close_descriptor(std::exchange(descriptor_, -1));
  if (injected != 0) return Status(injected, Op::kClose, path_);
  return Status(result != 0 ? error_or_io() : 0, Op::kClose, path_);
}

}  // namespace dosfs
