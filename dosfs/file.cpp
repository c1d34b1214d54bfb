// Binary streams behind one counting, failable gate; see file.h.
#include "file.h"

#include <cerrno>
#include <random>
#include <string>
#include <utility>

#include "dosfs/dos_path.h"
#include "dosfs/platform.h"
#include "dosfs/stop_signals.h"
#include "dosfs/temporary.h"

namespace dosfs {

void FaultPlan::arm(std::uint64_t k, int error_number, bool persistent) {
  fail_at_ = k;
  error_number_ = error_number;
  persistent_ = persistent;
}

void FaultPlan::disarm() { fail_at_ = 0; }

int FaultPlan::check(Op op) {
  ++count_;
  if (op != Op::kRemove && stop_signal() != 0) return EINTR;
  if (fail_at_ == 0) return 0;
  if (count_ == fail_at_ || (persistent_ && count_ > fail_at_)) {
    ++failures_;
    return error_number_;
  }
  return 0;
}

File::File(File&& other) noexcept
    : stream_(std::exchange(other.stream_, nullptr)),
      faults_(other.faults_),
      error_(other.error_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (stream_ != nullptr) std::fclose(stream_);
    stream_ = std::exchange(other.stream_, nullptr);
    faults_ = other.faults_;
    error_ = other.error_;
  }
  return *this;
}

int File::descriptor() const {
#if defined(_WIN32)
  return stream_ != nullptr ? _fileno(stream_) : -1;
#else
  return stream_ != nullptr ? fileno(stream_) : -1;
#endif
}

File::~File() {
  if (stream_ != nullptr) std::fclose(stream_);
}

bool File::gate(Op op) {
  if (stream_ == nullptr) {
    error_ = EBADF;
    return false;
  }
  int injected = faults_ != nullptr ? faults_->check(op) : 0;
  if (injected != 0) {
    error_ = injected;
    return false;
  }
  return true;
}

std::size_t File::read(void* data, std::size_t size) {
  if (!gate(Op::kRead)) return 0;
  errno = 0;
  std::size_t got = std::fread(data, 1, size, stream_);
  if (got < size && std::ferror(stream_)) {
    error_ = errno != 0 ? errno : EIO;
    std::clearerr(stream_);
  }
  return got;
}

bool File::write(const void* data, std::size_t size) {
  if (size == 0) return true;
  if (!gate(Op::kWrite)) return false;
  errno = 0;
  if (std::fwrite(data, 1, size, stream_) != size) {
    error_ = errno != 0 ? errno : EIO;
    std::clearerr(stream_);
    return false;
  }
  return true;
}

bool File::seek(std::int64_t offset, int whence) {
  if (!gate(Op::kSeek)) return false;
  errno = 0;
  if (std::fseek(stream_, static_cast<long>(offset), whence) != 0) {
    error_ = errno != 0 ? errno : EIO;
    return false;
  }
  return true;
}

std::int64_t File::tell() {
  if (!gate(Op::kTell)) return -1;
  errno = 0;
  long position = std::ftell(stream_);
  if (position < 0) error_ = errno != 0 ? errno : EIO;
  return position;
}

std::int64_t File::size() {
  std::int64_t here = tell();
  if (here < 0 || !seek(0, SEEK_END)) return -1;
  std::int64_t end = tell();
  if (end < 0 || !seek(here, SEEK_SET)) return -1;
  return end;
}

bool File::flush() {
  if (!gate(Op::kWrite)) return false;
  errno = 0;
  if (std::fflush(stream_) != 0) {
    error_ = errno != 0 ? errno : EIO;
    return false;
  }
  return true;
}

bool File::sync() {
  if (!gate(Op::kSync)) return false;
  if (int error_number = platform::sync_stream(stream_); error_number != 0) {
    error_ = error_number;
    return false;
  }
  return true;
}

bool File::close() {
  if (stream_ == nullptr) return true;
  int injected = faults_ != nullptr ? faults_->check(Op::kClose) : 0;
  errno = 0;
  int result = std::fclose(std::exchange(stream_, nullptr));
  if (injected != 0) {
    error_ = injected;
    return false;
  }
  if (result != 0) {
    error_ = errno != 0 ? errno : EIO;
    return false;
  }
  return true;
}

std::filesystem::path FileSystem::resolve(std::string_view dos_path) const {
  return resolve_dos_path(root_, dos_path);
}

std::filesystem::path FileSystem::resolve_beside(const std::filesystem::path& neighbour,
                                                 std::string_view dos_path) {
  std::vector<std::string> parts = split_dos_path(dos_path);
  return resolve_dos_path(neighbour.parent_path(), parts.empty() ? std::string() : parts.back());
}

File FileSystem::open(std::string_view dos_path, OpenMode mode, int& error_number) {
  return open_native(resolve(dos_path), mode, error_number);
}

File FileSystem::open_native(const std::filesystem::path& path, OpenMode mode, int& error_number) {
  error_number = faults_.check(Op::kOpen);
  if (error_number != 0) return File();
  std::error_code ec;
  // A directory opens for reading on some systems; it is no file of ours.
  if (std::filesystem::is_directory(path, ec)) {
    error_number = EISDIR;
    return File();
  }
  errno = 0;
  std::FILE* stream = platform::open_stream(path, mode);
  if (stream == nullptr) {
    error_number = errno != 0 ? errno : EIO;
    return File();
  }
  return File(stream, &faults_);
}

int FileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (int injected = faults_.check(Op::kRename); injected != 0) return injected;
  return platform::replace(from, to);
}

int FileSystem::remove(const std::filesystem::path& path) {
  if (int injected = faults_.check(Op::kRemove); injected != 0) return injected;
  return platform::remove_file(path);
}

ReplaceFile::ReplaceFile(ReplaceFile&& other) noexcept
    : fs_(std::exchange(other.fs_, nullptr)),
      file_(std::move(other.file_)),
      temp_(std::exchange(other.temp_, {})),
      target_(std::exchange(other.target_, {})),
      lock_fd_(std::exchange(other.lock_fd_, -1)) {}

ReplaceFile& ReplaceFile::operator=(ReplaceFile&& other) noexcept {
  if (this != &other) {
    discard();
    fs_ = std::exchange(other.fs_, nullptr);
    file_ = std::move(other.file_);
    temp_ = std::exchange(other.temp_, {});
    target_ = std::exchange(other.target_, {});
    lock_fd_ = std::exchange(other.lock_fd_, -1);
  }
  return *this;
}

ReplaceFile::~ReplaceFile() { discard(); }

namespace {

// "-<process>-<attempt>-<random>": unique per process and attempt, and apart
// from runs of the same process number (containers) by its random part.
std::string unique_suffix() {
  static unsigned attempt = 0;
  static std::mt19937_64 random{std::random_device{}()};
  return std::to_string(platform::process_id()) + "-" + std::to_string(++attempt) + "-" +
         std::to_string(random() % 1000000000u);
}

}  // namespace

int ReplaceFile::create(FileSystem& fs, std::string_view dos_path) {
  return create_at(fs, fs.resolve(dos_path));
}

int ReplaceFile::create_native(FileSystem& fs, const std::filesystem::path& path) {
  return create_at(fs, fs.root() / path);
}

int ReplaceFile::create_at(FileSystem& fs, const std::filesystem::path& target) {
  discard();
  fs_ = &fs;
  target_ = target;
  std::error_code ec;
  if (std::filesystem::is_symlink(target_, ec)) {
    std::filesystem::path pointed = std::filesystem::canonical(target_, ec);
    if (!ec) target_ = std::move(pointed);
  }
  // Hidden, and short enough for any target name the file system takes.
  std::string prefix = ".";
  prefix.append(target_.filename().string(), 0, 64);
  prefix.append(".tmp-");
  remove_dead_temporaries(target_.parent_path(), prefix);
  int error_number = 0;
  for (int tries = 0; tries < 100; ++tries) {
    std::filesystem::path candidate = target_.parent_path() / (prefix + unique_suffix());
    file_ = fs.open_native(candidate, OpenMode::kCreateNew, error_number);
    if (!file_.is_open()) {
      if (error_number != EEXIST) break;
      continue;
    }
    Hold hold = hold_temporary(file_.descriptor(), candidate);
    if (hold.lost) {
      file_.close();  // removed as a dead one before we held it: not ours now
      continue;
    }
    temp_ = std::move(candidate);
    if (hold.error != 0) {
      discard();
      return hold.error;
    }
    lock_fd_ = hold.lock_fd;
    return 0;
  }
  return error_number;
}

int ReplaceFile::commit() {
  if (fs_ == nullptr || temp_.empty()) return EBADF;
  int error_number = copy_permissions(file_.descriptor(), target_);
  if (error_number == 0 && !file_.sync()) error_number = file_.error();
  if (error_number == 0 && !file_.close()) error_number = file_.error();
  // The temporary is still held: no other run takes it for a dead one.
  if (error_number == 0) error_number = fs_->rename(temp_, target_);
  if (error_number != 0) {
    discard();
    return error_number;
  }
  sync_directory(target_.parent_path());
  temp_.clear();
  release_temporary(std::exchange(lock_fd_, -1));
  return 0;
}

void ReplaceFile::discard() {
  if (file_.is_open()) file_.close();
  if (fs_ != nullptr && !temp_.empty()) {
    // A failing removal must not leave the temporary behind: retry once
    // without the fault gate, which only tests arm.
    if (fs_->remove(temp_) != 0) platform::remove_file(temp_);
  }
  temp_.clear();
  release_temporary(std::exchange(lock_fd_, -1));
}

}  // namespace dosfs
