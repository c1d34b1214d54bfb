// DOS paths below a root, and the streams opened there; see file.h.
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "dosfs/dos_path.h"
#include "dosfs/file.h"
#include "dosfs/platform.h"

namespace dosfs {

// Turns DOS paths into host paths below root_ and opens, renames and removes files. Those three
// ask faults_ first and return an injected errno without touching the system, while the looks at
// paths take an error_code and give a plain answer instead of an exception. An opened File keeps a
// pointer to faults_, so the FileSystem must outlive its use.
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
  // symlink_status() looks at the link itself, not its target. Only not_found gives false, so an
  // entry that cannot be examined, for want of permission say, counts as there.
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
  // Cleared so that the errno read after a failure does not come from an earlier call.
  errno = 0;
  std::FILE* stream = platform::open_stream(path, mode);
  if (stream == nullptr) return File(Status(errno_or_io(), Op::kOpen, path));
  return File(stream, &faults_, path);
}

Status FileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (int injected = faults_.check(Op::kRename); injected != 0) {
    return Status(injected, Op::kRename, from);
  }
  // A failure names from, even when to is the cause.
  return Status(platform::replace(from, to), Op::kRename, from);
}

Status FileSystem::remove(const std::filesystem::path& path) {
  if (int injected = faults_.check(Op::kRemove); injected != 0) {
    return Status(injected, Op::kRemove, path);
  }
  return Status(platform::remove_file(path), Op::kRemove, path);
}

}  // namespace dosfs
