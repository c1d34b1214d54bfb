// Binary streams behind one counting, failable gate; see file.h.
#include "file.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <utility>

#include "dosfs/dos_path.h"
#include "dosfs/platform.h"
#include "dosfs/stop_signals.h"

namespace dosfs {

void FaultPlan::arm(std::uint64_t k, int error_number, bool persistent) {
  fail_at_ = k;
  error_number_ = error_number;
  persistent_ = persistent;
}

void FaultPlan::disarm() { fail_at_ = 0; }

void FaultPlan::at(std::uint64_t k, std::function<void()> action) {
  act_at_ = k;
  action_ = std::move(action);
}

int FaultPlan::check(Op op) {
  const std::uint64_t number = ++count_;
  if (number == act_at_ && action_) std::exchange(action_, nullptr)();
  if (op != Op::kRemove && stop_signal() != 0) return EINTR;
  if (fail_at_ == 0) return 0;
  if (number == fail_at_ || (persistent_ && number > fail_at_)) {
    ++failures_;
    return error_number_;
  }
  return 0;
}

File::File(File&& other) noexcept
    : stream_(std::exchange(other.stream_, nullptr)),
      faults_(other.faults_),
      path_(std::move(other.path_)),
      status_(std::move(other.status_)) {}

File& File::operator=(File&& other) noexcept {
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

namespace {

int errno_or_io() { return errno != 0 ? errno : EIO; }

}  // namespace

const Status& File::fail(Op op, int error_number) {
  status_ = Status(error_number, op, path_);
  return status_;
}

int File::gate_error(Op op) const {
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

Status File::map(std::int64_t begin, std::int64_t end, MappedPart& part) const {
  part = MappedPart();
  if (int error_number = gate_error(Op::kMap); error_number != 0) {
    return Status(error_number, Op::kMap, path_);
  }
  if (begin < 0 || end <= begin) return Status(EINVAL, Op::kMap, path_);
  const auto granularity = static_cast<std::int64_t>(platform::map_granularity());
  const std::int64_t offset = begin / granularity * granularity;
  const auto size = static_cast<std::size_t>(end - offset);
  const char* address = nullptr;
  if (int error_number = platform::map_part(stream_, offset, size, address); error_number != 0) {
    return Status(error_number, Op::kMap, path_);
  }
  const int guard = platform::guard_part(address, size);
  if (guard < 0) {
    platform::unmap_part(address, size);
    return Status(ENOMEM, Op::kMap, path_);
  }
  part.file_ = this;
  part.mapping_ = address;
  part.mapping_size_ = size;
  part.mapping_offset_ = offset;
  part.begin_ = begin;
  part.end_ = end;
  part.released_ = offset;
  part.guard_ = guard;
  return {};
}

MappedPart::MappedPart(MappedPart&& other) noexcept { *this = std::move(other); }

MappedPart& MappedPart::operator=(MappedPart&& other) noexcept {
  if (this != &other) {
    if (mapping_ != nullptr) {
      platform::unguard_part(guard_);
      platform::unmap_part(mapping_, mapping_size_);
    }
    file_ = std::exchange(other.file_, nullptr);
    mapping_ = std::exchange(other.mapping_, nullptr);
    mapping_size_ = std::exchange(other.mapping_size_, 0);
    mapping_offset_ = other.mapping_offset_;
    begin_ = other.begin_;
    end_ = other.end_;
    released_ = other.released_;
    guard_ = std::exchange(other.guard_, -1);
  }
  return *this;
}

MappedPart::~MappedPart() {
  if (mapping_ != nullptr) {
    platform::unguard_part(guard_);
    platform::unmap_part(mapping_, mapping_size_);
  }
}

Status MappedPart::take_window(std::int64_t offset, std::size_t size) {
  if (mapping_ == nullptr || offset < begin_ || offset + static_cast<std::int64_t>(size) > end_) {
    return Status(EINVAL, Op::kMap);
  }
  if (int error_number = file_->gate_error(Op::kMap); error_number != 0) {
    return Status(error_number, Op::kMap, file_->path_);
  }
  return {};
}

void MappedPart::release_before(std::int64_t offset) {
  const auto page = static_cast<std::int64_t>(platform::map_granularity());
  const std::int64_t upto = std::min(offset, end_) / page * page;
  if (mapping_ == nullptr || upto <= released_) return;
  platform::release_part(at(released_), static_cast<std::size_t>(upto - released_));
  released_ = upto;
}

bool MappedPart::cut_short() const {
  return mapping_ != nullptr && platform::guard_tripped(guard_);
}

std::size_t File::read(void* data, std::size_t size) {
  if (!gate(Op::kRead)) return 0;
  errno = 0;
  std::size_t got = std::fread(data, 1, size, stream_);
  if (got < size && std::ferror(stream_)) {
    fail(Op::kRead, errno_or_io());
    std::clearerr(stream_);
  }
  return got;
}

ReadAt File::read_at(void* data, std::size_t size, std::int64_t offset) const {
  ReadAt result;
  int error_number = gate_error(Op::kRead);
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
  errno = 0;
  if (std::fseek(stream_, static_cast<long>(offset), whence) != 0) {
    return fail(Op::kSeek, errno_or_io());
  }
  return {};
}

std::int64_t File::tell() {
  if (!gate(Op::kTell)) return -1;
  errno = 0;
  long position = std::ftell(stream_);
  if (position < 0) fail(Op::kTell, errno_or_io());
  return position;
}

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
  int result = std::fclose(std::exchange(stream_, nullptr));
  if (injected != 0) return fail(Op::kClose, injected);
  if (result != 0) return fail(Op::kClose, errno_or_io());
  return {};
}

std::filesystem::path FileSystem::resolve(std::string_view dos_path) const {
  return resolve_dos_path(root_, dos_path);
}

bool FileSystem::is_directory(std::string_view dos_path) const {
  std::error_code ec;
  return std::filesystem::is_directory(resolve(dos_path), ec);
}

std::filesystem::path FileSystem::absolute_root() const {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(root_, ec).lexically_normal();
  return ec ? root_ : path;
}

bool FileSystem::same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

bool FileSystem::has_entry(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

std::filesystem::path FileSystem::resolve_beside(const std::filesystem::path& neighbour,
                                                 std::string_view dos_path) {
  std::vector<std::string> parts = split_dos_path(dos_path);
  return resolve_dos_path(neighbour.parent_path(), parts.empty() ? std::string() : parts.back());
}

File FileSystem::open(std::string_view dos_path, OpenMode mode) {
  return open_native(resolve(dos_path), mode);
}

File FileSystem::open_native(const std::filesystem::path& path, OpenMode mode) {
  if (int injected = faults_.check(Op::kOpen); injected != 0) {
    return File(Status(injected, Op::kOpen, path));
  }
  std::error_code ec;
  // A directory opens for reading on some systems; it is no file of ours.
  if (std::filesystem::is_directory(path, ec)) return File(Status(EISDIR, Op::kOpen, path));
  errno = 0;
  std::FILE* stream = platform::open_stream(path, mode);
  if (stream == nullptr) return File(Status(errno_or_io(), Op::kOpen, path));
  return File(stream, &faults_, path);
}

Status FileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (int injected = faults_.check(Op::kRename); injected != 0) {
    return Status(injected, Op::kRename, from);
  }
  return Status(platform::replace(from, to), Op::kRename, from);
}

Status FileSystem::remove(const std::filesystem::path& path) {
  if (int injected = faults_.check(Op::kRemove); injected != 0) {
    return Status(injected, Op::kRemove, path);
  }
  return Status(platform::remove_file(path), Op::kRemove, path);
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

// A temporary's name: "." + the target's name (its first 64 bytes, short
// enough for any name the file system takes) + ".tmp-" + the suffix
// "<process>-<attempt>-<random>", unique per process and attempt, and apart
// from runs of the same process number (containers) by its random part.
std::string temporary_prefix(const std::filesystem::path& target) {
  std::string prefix = ".";
  prefix.append(target.filename().string(), 0, 64);
  prefix.append(".tmp-");
  return prefix;
}

std::string unique_suffix() {
  static unsigned attempt = 0;
  static std::mt19937_64 random{std::random_device{}()};
  return std::to_string(platform::process_id()) + "-" + std::to_string(++attempt) + "-" +
         std::to_string(random() % 1000000000u);
}

// True when name is one that this layer makes for prefix: the prefix as it
// is, byte for byte, then three decimal numbers joined by "-", and nothing
// more. Any other name (".x.fat.tmp-mine", the target in other letters) is
// none of ours, whoever left it.
bool is_temporary_name(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return false;
  std::string_view suffix = name.substr(prefix.size());
  for (int number = 0; number < 3; ++number) {
    if (number > 0) {
      if (!suffix.starts_with('-')) return false;
      suffix.remove_prefix(1);
    }
    std::size_t digits = 0;
    while (digits < suffix.size() && digits < 20 && suffix[digits] >= '0' &&
           suffix[digits] <= '9') {
      ++digits;
    }
    if (digits == 0) return false;
    suffix.remove_prefix(digits);
  }
  return suffix.empty();
}

// Removes the temporaries of prefix in dir that dead runs left.
void remove_dead_temporaries(const std::filesystem::path& dir, std::string_view prefix) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (is_temporary_name(it->path().filename().string(), prefix)) {
      platform::remove_if_dead(it->path());
    }
  }
}

// Where an output for target goes: the file a link at target points to,
// through any number of links, whether or not that file exists yet, so that
// a link that points nowhere is written through like one that points at a
// file. ELOOP for a loop of links.
int follow_links(std::filesystem::path& target) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(target, ec)) return 0;
    std::filesystem::path pointed = std::filesystem::read_symlink(target, ec);
    if (ec) return 0;  // replaced meanwhile: taken as it is
    target = pointed.is_absolute() ? pointed : target.parent_path() / pointed;
  }
  return ELOOP;
}

}  // namespace

Status ReplaceFile::create(FileSystem& fs, std::string_view dos_path) {
  return create_at(fs, fs.resolve(dos_path));
}

Status ReplaceFile::create_native(FileSystem& fs, const std::filesystem::path& path) {
  return create_at(fs, fs.root() / path);
}

Status ReplaceFile::create_at(FileSystem& fs, const std::filesystem::path& target) {
  discard();
  fs_ = &fs;
  target_ = target;
  if (int error_number = follow_links(target_); error_number != 0) {
    return Status(error_number, Op::kOpen, target);
  }
  // An older file is replaced only where it could be written: one made
  // read-only stays, as on DOS, where it would not have opened. A pipe or a
  // device is no file to put a picture or an index in the place of.
  if (FileSystem::has_entry(target_)) {
    int refused = platform::target_kind(target_);
    if (refused == 0) refused = platform::may_write(target_);
    if (refused != 0 && refused != EISDIR) return Status(refused, Op::kOpen, target_);
  }
  const std::string prefix = temporary_prefix(target_);
  remove_dead_temporaries(target_.parent_path(), prefix);
  Status status;
  for (int tries = 0; tries < 100; ++tries) {
    std::filesystem::path candidate = target_.parent_path() / (prefix + unique_suffix());
    file_ = fs.open_native(candidate, OpenMode::kCreateNew);
    if (!file_.is_open()) {
      status = file_.status();
      if (status.error_number() != EEXIST) break;
      continue;
    }
    platform::Hold hold = platform::hold_temporary(file_.stream_, candidate);
    if (hold.lost) {
      file_.close().ignore();  // removed as a dead one before we held it: not ours now
      continue;
    }
    temp_ = std::move(candidate);
    if (hold.error != 0) {
      discard();
      return Status(hold.error, Op::kOpen, temp_);
    }
    lock_fd_ = hold.lock_fd;
    return {};
  }
  return status;
}

Status ReplaceFile::commit() {
  if (fs_ == nullptr || temp_.empty()) return Status(EBADF, Op::kClose, target_);
  Status status(file_.is_open() ? platform::copy_permissions(file_.stream_, target_) : EBADF,
                Op::kWrite, temp_);
  if (status.ok()) status = file_.sync();
  if (status.ok()) status = file_.close();
  // The temporary is still held: no other run takes it for a dead one. Once
  // the rename is done the run has its output; a stop that comes from then
  // on is held back (stop_signals.h), one that came before fails the rename.
  if (status.ok()) {
    hold_stop_signals();
    status = fs_->rename(temp_, target_);
    if (!status.ok()) release_stop_signals();
  }
  if (!status.ok()) {
    discard();
    return status;
  }
  platform::sync_directory(target_.parent_path());
  temp_.clear();
  platform::release_temporary(std::exchange(lock_fd_, -1));
  return {};
}

void ReplaceFile::discard() {
  if (file_.is_open()) file_.close().ignore();
  if (fs_ != nullptr && !temp_.empty()) {
    // A failing removal must not leave the temporary behind: retry once
    // without the fault gate, which only tests arm.
    if (!fs_->remove(temp_).ok()) platform::remove_file(temp_);
  }
  temp_.clear();
  platform::release_temporary(std::exchange(lock_fd_, -1));
}

}  // namespace dosfs
