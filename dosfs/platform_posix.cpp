// The file layer on POSIX systems; see platform.h.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "platform.h"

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

unsigned processors_of_this_process() {
#if defined(__linux__)
  // A mask as large as the kernel's, whatever the number of processors.
  for (std::size_t count = 1024; count <= (std::size_t{1} << 20); count *= 2) {
    cpu_set_t* set = CPU_ALLOC(count);
    if (set == nullptr) break;
    const std::size_t size = CPU_ALLOC_SIZE(count);
    CPU_ZERO_S(size, set);
    const int result = sched_getaffinity(0, size, set);
    const int error = errno;
    const int processors = result == 0 ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    if (result == 0) return static_cast<unsigned>(processors);
    if (error != EINVAL) break;
  }
#endif
  return std::thread::hardware_concurrency();
}

}  // namespace dosfs::platform
