// The file layer on POSIX systems; see platform.h.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform.h"
#include "program.h"

namespace dosfs::platform {

std::FILE* open_stream(const std::filesystem::path& path, OpenMode mode) {
  const char* c_mode = "rb";
  switch (mode) {
    case OpenMode::kRead:
      c_mode = "rb";
      break;
    case OpenMode::kWrite:
      c_mode = "wb";
      break;
    case OpenMode::kAppend:
      c_mode = "ab";
      break;
    case OpenMode::kUpdate:
      c_mode = "r+b";
      break;
    case OpenMode::kCreateNew:
      c_mode = "wbx";
      break;
  }
  return std::fopen(path.c_str(), c_mode);
}

int replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  errno = 0;
  if (std::rename(from.c_str(), to.c_str()) != 0) return errno != 0 ? errno : EIO;
  return 0;
}

int remove_file(const std::filesystem::path& path) {
  errno = 0;
  if (std::remove(path.c_str()) != 0) return errno != 0 ? errno : EIO;
  return 0;
}

int sync_stream(std::FILE* stream) {
  errno = 0;
  if (std::fflush(stream) != 0) return errno != 0 ? errno : EIO;
  if (fsync(fileno(stream)) != 0) return errno != 0 ? errno : EIO;
  return 0;
}

void append_name(std::filesystem::path& directory, const std::string& name) { directory /= name; }

unsigned long process_id() { return static_cast<unsigned long>(getpid()); }

std::filesystem::path program_path() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

}  // namespace dosfs::platform

namespace dosfs {

std::filesystem::path program_path() {
  // Linux names the program's file in /proc; elsewhere nothing is known.
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

}  // namespace dosfs
