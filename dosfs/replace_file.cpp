// Output that appears complete or not at all; see replace_file.h.
#include "dosfs/replace_file.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "dosfs/platform.h"
#include "dosfs/stop_signals.h"
#include "dosfs/temporary_files.h"

namespace dosfs {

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

// An older file is replaced only where it could be written: one made
// read-only stays, as on DOS, where it would not have opened. A pipe or a
// device is no file to put a picture or an index in the place of. 0, or the
// errno of the refusal (EISDIR is left to the rename, which fails with it).
int refusal_of(const std::filesystem::path& target) {
  if (!FileSystem::has_entry(target)) return 0;
  int refused = platform::target_kind(target);
  if (refused == 0) refused = platform::may_write(target);
  return refused == EISDIR ? 0 : refused;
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
  // The look at the target (where its links lead, what stands there, whether
  // it may be written) is one operation of the gate.
  if (int injected = fs.faults().check(Op::kIdentify); injected != 0) {
    return Status(injected, Op::kIdentify, target);
  }
  if (int error_number = follow_links(target_); error_number != 0) {
    return Status(error_number, Op::kOpen, target);
  }
  if (int refused = refusal_of(target_); refused != 0) return Status(refused, Op::kOpen, target_);
  const std::string prefix = temporary_prefix(target_);
  remove_dead_temporaries(target_.parent_path(), prefix);
  Status status;
  for (int tries = 0; tries < 100; ++tries) {
    std::filesystem::path candidate =
        target_.parent_path() / platform::path_of_text(prefix + unique_suffix());
    file_ = fs.open_native(candidate, OpenMode::kCreateNew);
    if (!file_.is_open()) {
      status = file_.status();
      if (status.error_number() != EEXIST) break;
      continue;
    }
    platform::Hold hold;
    hold.error = fs.faults().check(Op::kLock);
    if (hold.error == 0) hold = platform::hold_temporary(file_.stream_, candidate);
    if (hold.lost) {
      file_.close().ignore();  // removed as a dead one before we held it: not ours now
      continue;
    }
    temp_ = candidate;
    if (hold.error != 0) {
      discard();
      return Status(hold.error, Op::kLock, candidate);
    }
    lock_fd_ = hold.lock_fd;
    return {};
  }
  return status;
}

Status ReplaceFile::commit() {
  if (fs_ == nullptr || temp_.empty()) return Status(EBADF, Op::kClose, target_);
  // The permission bits of the older file are a write to the temporary.
  int error_number = file_.is_open() ? fs_->faults().check(Op::kWrite) : EBADF;
  if (error_number == 0) error_number = platform::copy_permissions(file_.stream_, target_);
  Status status(error_number, Op::kWrite, temp_);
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
  // The output is in place: a failure to put its directory entry on the
  // disk leaves nothing to undo, so it passes no gate and is not reported.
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
