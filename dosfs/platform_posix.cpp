// The file layer on POSIX systems; see platform.h.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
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

namespace {

// The guards of mapped parts: the address range of each, read by the
// handler of SIGBUS, which the system sends for a touch of a mapped page
// that the file no longer has. One slot for each part in hand at once: a
// thread reads one part at a time, and OKAPIX_THREADS allows 1024.
struct GuardSlot {
  std::atomic<bool> taken{false};
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> tripped{false};
};
constexpr std::size_t kGuardSlots = 1088;
GuardSlot g_guards[kGuardSlots];
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

struct sigaction g_previous_bus_action;
std::uintptr_t g_page_size = 4096;

// For a page of a guarded part: a page of zero bytes in its place, the
// guard tripped, and the touch made again, which now reads zeros. For any
// other address: the action there was before, for the touch made again.
extern "C" void on_bus_error(int, siginfo_t* info, void*) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (GuardSlot& slot : g_guards) {
    if (!slot.taken.load() || address < slot.begin.load() || address >= slot.end.load()) continue;
    void* page = reinterpret_cast<void*>(address & ~(g_page_size - 1));
    if (mmap(page, g_page_size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      slot.tripped.store(true);
      return;
    }
    break;
  }
  sigaction(SIGBUS, &g_previous_bus_action, nullptr);
}

bool install_bus_handler() {
  g_page_size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  action.sa_sigaction = on_bus_error;
  action.sa_flags = SA_SIGINFO;
  return sigaction(SIGBUS, &action, &g_previous_bus_action) == 0;
}

}  // namespace

std::size_t map_granularity() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

int map_part(std::FILE* stream, std::int64_t offset, std::size_t size, const char*& address) {
  void* mapping = mmap(nullptr, size, PROT_READ, MAP_SHARED, fileno(stream), offset);
  if (mapping == MAP_FAILED) return errno != 0 ? errno : ENOMEM;
  // Read once from start to end: the system reads ahead and may drop what
  // is behind.
  madvise(mapping, size, MADV_SEQUENTIAL);
  address = static_cast<const char*>(mapping);
  return 0;
}

void unmap_part(const char* address, std::size_t size) { munmap(const_cast<char*>(address), size); }

void release_part(const char* address, std::size_t size) {
  // The pages of a shared mapping of a file: dropped from this process
  // only; the file's pages stay where the system keeps them.
  madvise(const_cast<char*>(address), size, MADV_DONTNEED);
}

int guard_part(const char* address, std::size_t size) {
  static const bool installed = install_bus_handler();
  if (!installed) return -1;
  for (std::size_t i = 0; i < kGuardSlots; ++i) {
    bool expected = false;
    if (!g_guards[i].taken.compare_exchange_strong(expected, true)) continue;
    g_guards[i].tripped.store(false);
    g_guards[i].begin.store(reinterpret_cast<std::uintptr_t>(address));
    g_guards[i].end.store(reinterpret_cast<std::uintptr_t>(address) + size);
    return static_cast<int>(i);
  }
  return -1;
}

bool guard_tripped(int guard) { return g_guards[guard].tripped.load(); }

void unguard_part(int guard) {
  g_guards[guard].end.store(0);
  g_guards[guard].begin.store(0);
  g_guards[guard].taken.store(false);
}

std::filesystem::path program_path() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

}  // namespace dosfs::platform
