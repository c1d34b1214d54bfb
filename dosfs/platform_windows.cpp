// The file layer on Windows; see platform.h. Paths are wide strings there,
// names are case-insensitive by the file system itself, and a file is
// replaced by MoveFileExW, which takes the new file's place in one step.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "platform.h"
#include "program.h"

namespace dosfs::platform {
namespace {

// The errno that stands for a Win32 error, so that messages read as they do
// on other systems.
int errno_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

// The standard streams carry bytes as they are, as on other systems: no LF
// turned into CR LF on output, no CR LF into LF or ^Z into an end on input.
// Set before main() runs, since every program links this layer.
const bool binary_standard_streams = [] {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return true;
}();

}  // namespace

std::FILE* open_stream(const std::filesystem::path& path, OpenMode mode) {
  int flags = _O_BINARY;
  const wchar_t* c_mode = L"rb";
  switch (mode) {
    case OpenMode::kRead:
      flags |= _O_RDONLY;
      c_mode = L"rb";
      break;
    case OpenMode::kWrite:
      flags |= _O_WRONLY | _O_CREAT | _O_TRUNC;
      c_mode = L"wb";
      break;
    case OpenMode::kAppend:
      flags |= _O_WRONLY | _O_CREAT | _O_APPEND;
      c_mode = L"ab";
      break;
    case OpenMode::kUpdate:
      flags |= _O_RDWR;
      c_mode = L"r+b";
      break;
    case OpenMode::kCreateNew:
      // The C library here knows no "x" mode: _O_EXCL does the same.
      flags |= _O_WRONLY | _O_CREAT | _O_EXCL;
      c_mode = L"wb";
      break;
  }
  errno = 0;
  int descriptor = _wopen(path.c_str(), flags, _S_IREAD | _S_IWRITE);
  if (descriptor < 0) return nullptr;
  std::FILE* stream = _wfdopen(descriptor, c_mode);
  if (stream == nullptr) {
    int error_number = errno;
    _close(descriptor);
    errno = error_number;
  }
  return stream;
}

int replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Write-through: the call returns once the new name is on the disk. While
  // another process replaces or reads the same target, the system refuses
  // for a moment (access denied, sharing violation): tried again for up to
  // about a second, as such a refusal is over in milliseconds.
  DWORD error = ERROR_SUCCESS;
  for (DWORD pause = 1; pause <= 256; pause *= 2) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return 0;
    }
    error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
    // A directory in the target's place is refused the same way, for good.
    DWORD attributes = GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return EISDIR;
    }
    Sleep(pause);
  }
  return errno_of(error);
}

int remove_file(const std::filesystem::path& path) {
  if (DeleteFileW(path.c_str())) return 0;
  return errno_of(GetLastError());
}

int sync_stream(std::FILE* stream) {
  errno = 0;
  if (std::fflush(stream) != 0) return errno != 0 ? errno : EIO;
  auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  if (handle == INVALID_HANDLE_VALUE) return EBADF;
  if (!FlushFileBuffers(handle)) return errno_of(GetLastError());
  return 0;
}

void append_name(std::filesystem::path& directory, const std::string& name) {
  // "C:x" or "\\x" appended with /= would start a new path on another drive
  // or at the root; joined as text, it stays a name inside directory.
  std::wstring joined = directory.native();
  if (!joined.empty() && joined.back() != L'\\' && joined.back() != L'/') joined += L'\\';
  joined += std::filesystem::path(name).native();
  directory = std::filesystem::path(std::move(joined));
}

unsigned long process_id() { return static_cast<unsigned long>(_getpid()); }

std::filesystem::path program_path() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || path.size() > 32768) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace dosfs::platform

namespace dosfs {

std::filesystem::path program_path() {
  std::wstring name(MAX_PATH, L'\0');
  while (true) {
    DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name);
    }
    name.resize(name.size() * 2);  // cut short: a longer buffer
  }
}

}  // namespace dosfs
