// The file layer on Windows; see platform.h. Paths are wide strings there,
// names are case-insensitive by the file system itself, and a file is
// replaced by MoveFileExW, which takes the new file's place in one step.
// The command line is taken as wide characters too, and the programs hold it
// and every name as UTF-8, so that a name outside the system's code page
// reaches a file as it was typed.
// There are no advisory locks of the POSIX kind and no POSIX signals but
// SIGINT and SIGTERM of the C library.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cerrno>
#include <csignal>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform.h"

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
    case ERROR_INVALID_HANDLE:
      return EBADF;
    default:
      return EIO;
  }
}

HANDLE handle_of(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

// A FILETIME (100 ns steps since 1601) on the POSIX clock.
FileTime time_of(LARGE_INTEGER ticks) {
  constexpr std::int64_t kTicksPerSecond = 10'000'000;
  constexpr std::int64_t kFrom1601To1970 = 11'644'473'600;
  const std::int64_t value = ticks.QuadPart;
  std::int64_t seconds = value / kTicksPerSecond;
  std::int64_t rest = value % kTicksPerSecond;
  if (rest < 0) {
    rest += kTicksPerSecond;
    --seconds;
  }
  return {seconds - kFrom1601To1970, rest * 100};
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

// Text of the programs, UTF-8, as the system's UTF-16, and back. A name of
// the file system may hold a surrogate without its pair, which no UTF-8
// holds: it is carried as the three bytes that UTF-8 would give its code
// point (as WTF-8 does), so that every name comes back as it was. A byte
// that begins no character stands for U+FFFD.
std::string text_of_wide(std::wstring_view wide) {
  std::string text;
  text.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    std::uint32_t c = static_cast<std::uint16_t>(wide[i]);
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size()) {
      const std::uint32_t low = static_cast<std::uint16_t>(wide[i + 1]);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (c < 0x80) {
      text.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      text.push_back(static_cast<char>(0xC0 | c >> 6));
      text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      text.push_back(static_cast<char>(0xE0 | c >> 12));
      text.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      text.push_back(static_cast<char>(0xF0 | c >> 18));
      text.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return text;
}

std::wstring wide_of_text(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                               : lead >= 0xE0                ? 3
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                                                             : 0;
    std::uint32_t c = length == 1   ? lead
                      : length == 2 ? lead & 0x1F
                      : length == 3 ? lead & 0x0F
                                    : lead & 0x07;
    bool whole = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xC0) == 0x80;
      c = c << 6 | (next & 0x3F);
    }
    // Overlong forms and values past U+10FFFF begin no character.
    whole = whole && !(length == 3 && c < 0x800) && !(length == 4 && (c < 0x10000 || c > 0x10FFFF));
    if (!whole) {
      wide.push_back(static_cast<wchar_t>(0xFFFD));
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      wide.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
      wide.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      wide.push_back(static_cast<wchar_t>(c));
    }
    i += length;
  }
  return wide;
}

// kNameNotHeld when a name of path, past its drive or share, holds a
// character that no Windows file name holds (the system would take "*" and
// "?" as patterns, ":" as a stream of the file, and refuse the others as
// "Invalid argument"); 0 for any other path. A verbatim path ("\\?\...")
// is left to the system.
int refuse_unheld_name(const std::filesystem::path& path) {
  const std::wstring& native = path.native();
  if (native.starts_with(L"\\\\?\\") || native.starts_with(L"\\\\.\\")) return 0;
  const std::filesystem::path names = path.relative_path();
  for (wchar_t c : names.native()) {
    if (c < 0x20 || std::wstring_view(L"<>:\"|?*").find(c) != std::wstring_view::npos) {
      return kNameNotHeld;
    }
  }
  return 0;
}

// EISDIR or kNotRegularFile when the file open on descriptor is no regular
// file (a device such as NUL or CON, a pipe), else 0.
int regular_or_refused(int descriptor) {
  struct _stat64 status {};
  if (_fstat64(descriptor, &status) != 0) return errno_or_io();
  if ((status.st_mode & _S_IFMT) == _S_IFDIR) return EISDIR;
  return (status.st_mode & _S_IFMT) == _S_IFREG ? 0 : kNotRegularFile;
}

}  // namespace

std::FILE* open_stream(const std::filesystem::path& path, OpenMode mode) {
  if (int refused = refuse_unheld_name(path); refused != 0) {
    errno = refused;
    return nullptr;
  }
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
  if (mode == OpenMode::kRead || mode == OpenMode::kUpdate) {
    if (int refused = regular_or_refused(descriptor); refused != 0) {
      _close(descriptor);
      errno = refused;
      return nullptr;
    }
  }
  std::FILE* stream = _wfdopen(descriptor, c_mode);
  if (stream == nullptr) {
    int error_number = errno;
    _close(descriptor);
    errno = error_number;
  }
  return stream;
}

int seek_stream(std::FILE* stream, std::int64_t offset, int whence) {
  errno = 0;
  return _fseeki64(stream, offset, whence) == 0 ? 0 : errno_or_io();
}

int tell_stream(std::FILE* stream, std::int64_t& position) {
  errno = 0;
  const __int64 here = _ftelli64(stream);
  if (here < 0) return errno_or_io();
  position = here;
  return 0;
}

int read_at(std::FILE* stream, void* data, std::size_t size, std::int64_t offset,
            std::size_t& got) {
  HANDLE handle = handle_of(stream);
  got = 0;
  if (handle == INVALID_HANDLE_VALUE) return EBADF;
  while (got < size) {
    // A read at an offset of its own: the system moves the handle's position
    // along, which read_at in file.h tells its callers.
    const std::uint64_t at = static_cast<std::uint64_t>(offset) + got;
    OVERLAPPED where = {};
    where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    const std::size_t left = size - got;
    const DWORD want = left > std::numeric_limits<DWORD>::max() / 2
                           ? std::numeric_limits<DWORD>::max() / 2
                           : static_cast<DWORD>(left);
    DWORD now = 0;
    if (!ReadFile(handle, static_cast<char*>(data) + got, want, &now, &where)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      return errno_of(error);
    }
    if (now == 0) break;  // the end of the file
    got += now;
  }
  return 0;
}

// The C library opens handles for synchronous I/O, whose reads the system
// takes one at a time: threads reading one file wait for each other.
bool reads_in_parallel() { return false; }

int identify(std::FILE* stream, FileIdentity& identity) {
  HANDLE handle = handle_of(stream);
  if (handle == INVALID_HANDLE_VALUE) return EBADF;
  BY_HANDLE_FILE_INFORMATION information = {};
  FILE_BASIC_INFO times = {};
  const DWORD type = GetFileType(handle);
  if (type != FILE_TYPE_DISK) {
    // A console or a pipe: nothing to tell its states apart by.
    identity = FileIdentity{};
    return 0;
  }
  if (!GetFileInformationByHandle(handle, &information) ||
      !GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times)) {
    return errno_of(GetLastError());
  }
  identity.device = information.dwVolumeSerialNumber;
  identity.inode = std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow;
  identity.size = static_cast<std::int64_t>(std::uint64_t{information.nFileSizeHigh} << 32 |
                                            information.nFileSizeLow);
  identity.modified = time_of(times.LastWriteTime);
  identity.changed = time_of(times.ChangeTime);
  identity.regular = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  return 0;
}

int replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (int refused = refuse_unheld_name(to); refused != 0) return refused;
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
  if (std::fflush(stream) != 0) return errno_or_io();
  HANDLE handle = handle_of(stream);
  if (handle == INVALID_HANDLE_VALUE) return EBADF;
  if (!FlushFileBuffers(handle)) return errno_of(GetLastError());
  return 0;
}

void append_name(std::filesystem::path& directory, const std::string& name) {
  // "C:x" or "\\x" appended with /= would start a new path on another drive
  // or at the root; joined as text, it stays a name inside directory.
  std::wstring joined = directory.native();
  if (!joined.empty() && joined.back() != L'\\' && joined.back() != L'/') joined += L'\\';
  joined += wide_of_text(name);
  directory = std::filesystem::path(std::move(joined));
}

unsigned long process_id() { return static_cast<unsigned long>(_getpid()); }

bool read_setting_file(const std::filesystem::path& path, std::string& text) {
  std::FILE* stream = _wfopen(path.c_str(), L"rb");
  if (stream == nullptr) return false;
  text.clear();
  char part[4096];
  std::size_t got = 0;
  while ((got = std::fread(part, 1, sizeof part, stream)) > 0) text.append(part, got);
  const bool whole = std::ferror(stream) == 0;
  std::fclose(stream);
  return whole;
}

unsigned processors_of_this_process() {
  // The affinity mask covers the processor group the process runs in.
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    return static_cast<unsigned>(__builtin_popcountll(static_cast<unsigned long long>(process)));
  }
  return std::thread::hardware_concurrency();
}

// Threads are started where the system starts them: the reads of a file
// that threads would share are taken one at a time here (reads_in_parallel),
// so no team of readers is placed.
std::vector<unsigned> processors_in_mask() { return {}; }

int current_processor() { return -1; }

struct ThreadRecord {
  std::thread thread;
};

int start_thread(std::function<void()> work, int, const std::vector<unsigned>&,
                 ThreadRecord*& thread) {
  auto record = std::make_unique<ThreadRecord>();
  try {
    record->thread = std::thread(std::move(work));
  } catch (const std::system_error& error) {
    return error.code().value() != 0 ? error.code().value() : EAGAIN;
  }
  thread = record.release();
  return 0;
}

int join_thread(ThreadRecord* thread) {
  thread->thread.join();
  delete thread;
  return -1;
}

// Parts of files are read, not mapped: a mapped file could not be cut short
// or replaced by other programs while it is mapped.
std::size_t map_granularity() { return 65536; }

int map_part(std::FILE*, std::int64_t, std::size_t, const char*&) { return ENOSYS; }

void unmap_part(const char*, std::size_t) {}

void release_part(const char*, std::size_t) {}

int guard_part(const char*, std::size_t) { return -1; }

bool guard_tripped(int) { return false; }

void unguard_part(int) {}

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

std::vector<std::string> command_line(int, char**) {
  // main's own arguments are in the system's code page, where a character
  // outside it arrives as "?".
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (wide == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(text_of_wide(wide[i]));
  LocalFree(wide);
  return arguments;
}

std::filesystem::path path_of_text(std::string_view text) {
  return std::filesystem::path(wide_of_text(text));
}

std::string text_of_path(const std::filesystem::path& path) { return text_of_wide(path.native()); }

// Held temporaries: without advisory locks a temporary is never held, and
// none is taken for a dead one.

Hold hold_temporary(std::FILE*, const std::filesystem::path&) { return {}; }
void release_temporary(int) {}
void remove_if_dead(const std::filesystem::path&) {}

int target_kind(const std::filesystem::path& path) {
  struct _stat64 status {};
  if (_wstat64(path.c_str(), &status) != 0) return 0;
  if ((status.st_mode & _S_IFMT) == _S_IFDIR) return EISDIR;
  return (status.st_mode & _S_IFMT) == _S_IFREG ? 0 : kNotRegularFile;
}

// A file with the read-only attribute, as DOS had it.
int may_write(const std::filesystem::path& path) {
  if (int refused = refuse_unheld_name(path); refused != 0) return refused;
  return _waccess(path.c_str(), 2) == 0 ? 0 : errno_or_io();
}
int copy_permissions(std::FILE*, const std::filesystem::path&) { return 0; }
// MoveFileExW with MOVEFILE_WRITE_THROUGH has put the new entry on the disk.
void sync_directory(const std::filesystem::path&) {}

// Record files: appended to without a lock.

int open_for_appending(const std::filesystem::path& path, int& descriptor) {
  if (int refused = refuse_unheld_name(path); refused != 0) return refused;
  errno = 0;
  descriptor =
      _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_APPEND | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (descriptor < 0) return errno_or_io();
  if (int refused = regular_or_refused(descriptor); refused != 0) {
    _close(std::exchange(descriptor, -1));
    return refused;
  }
  return 0;
}

// The C library opens files without sharing their deletion: while curedit
// holds the file, no other program removes or replaces it.
int names_descriptor(const std::filesystem::path&, int, bool& same) {
  same = true;
  return 0;
}

int lock_file(int) { return 0; }
void unlock_file(int) {}

int file_size(int descriptor, std::int64_t& size) {
  errno = 0;
  size = _filelengthi64(descriptor);
  return size < 0 ? errno_or_io() : 0;
}

int empty_file(int descriptor) {
  SetLastError(NO_ERROR);
  const DWORD type = GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
  if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) return errno_of(GetLastError());
  return type == FILE_TYPE_DISK ? cut_to(descriptor, 0) : 0;
}

int cut_to(int descriptor, std::int64_t size) { return _chsize_s(descriptor, size); }

int write_all(int descriptor, const void* data, std::size_t size, std::size_t& written) {
  const char* bytes = static_cast<const char*>(data);
  written = 0;
  while (written < size) {
    const std::size_t left = size - written;
    const unsigned want = left > (1u << 30) ? (1u << 30) : static_cast<unsigned>(left);
    errno = 0;
    const int got = _write(descriptor, bytes + written, want);
    if (got <= 0) return got == 0 ? EIO : errno_or_io();
    written += static_cast<std::size_t>(got);
  }
  return 0;
}

int close_descriptor(int descriptor) {
  errno = 0;
  return _close(descriptor) == 0 ? 0 : errno_or_io();
}

// Signals and standard streams: the C library's SIGINT (Ctrl-C) and SIGTERM
// are all there is; a closed pipe and a size limit fail the write anyway.

void catch_stop_signals(void (*note)(int)) {
  std::signal(SIGINT, note);
  std::signal(SIGTERM, note);
}

void restore_signals() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

const char* system_signal_name(int) { return nullptr; }

// No file-size limit sends a signal here.
void ignore_size_limit_signal() {}

// A signal handler runs on a thread of its own here and cuts no read or
// write short: a stop after the commit is left aside by the handler.
void block_stop_signals() {}
void unblock_stop_signals() {}

// The standard handles of a Windows program are never reused by its files.
bool reserve_standard_streams() { return true; }

}  // namespace dosfs::platform
