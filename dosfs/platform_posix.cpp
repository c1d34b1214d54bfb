// The file layer on POSIX systems; see platform.h.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "dos_path.h"
#include "platform.h"

namespace dosfs::platform {
namespace {

FileTime time_of(const struct timespec& time) {
  return {static_cast<std::int64_t>(time.tv_sec), static_cast<std::int64_t>(time.tv_nsec)};
}

// 0 when what stands at path (links followed) is a regular file or nothing
// at all; EISDIR or kNotRegularFile otherwise. Looked at before the open, so
// that a device is never opened, and after it on the descriptor.
int regular_or_none(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return EISDIR;
  return S_ISREG(status.st_mode) ? 0 : kNotRegularFile;
}

int regular_or_none(const std::filesystem::path& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? regular_or_none(status) : 0;
}

// Opens path with flags and O_NONBLOCK, so that a pipe that stands there by
// the time of the open does not keep it waiting, and takes O_NONBLOCK off
// again once it is known to be a regular file. -1 with errno set.
int open_regular(const std::filesystem::path& path, int flags, mode_t permissions = 0) {
  if (int refused = regular_or_none(path); refused != 0) {
    errno = refused;
    return -1;
  }
  int descriptor;
  do {
    errno = 0;
    descriptor = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, permissions);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return -1;
  struct stat status {};
  int refused = fstat(descriptor, &status) == 0 ? regular_or_none(status) : errno_or_io();
  const int status_flags = refused == 0 ? fcntl(descriptor, F_GETFL) : 0;
  if (refused == 0 &&
      (status_flags < 0 || fcntl(descriptor, F_SETFL, status_flags & ~O_NONBLOCK))) {
    refused = errno_or_io();
  }
  if (refused != 0) {
    close(descriptor);
    errno = refused;
    return -1;
  }
  return descriptor;
}

}  // namespace

std::FILE* open_stream(const std::filesystem::path& path, OpenMode mode) {
  if (mode == OpenMode::kRead || mode == OpenMode::kUpdate) {
    const bool read_only = mode == OpenMode::kRead;
    int descriptor = open_regular(path, read_only ? O_RDONLY : O_RDWR);
    if (descriptor < 0) return nullptr;
    std::FILE* stream = fdopen(descriptor, read_only ? "rb" : "r+b");
    if (stream == nullptr) {
      int error_number = errno_or_io();
      close(descriptor);
      errno = error_number;
    }
    return stream;
  }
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

int seek_stream(std::FILE* stream, std::int64_t offset, int whence) {
  errno = 0;
  return fseeko(stream, static_cast<off_t>(offset), whence) == 0 ? 0 : errno_or_io();
}

int tell_stream(std::FILE* stream, std::int64_t& position) {
  errno = 0;
  const off_t here = ftello(stream);
  if (here < 0) return errno_or_io();
  position = static_cast<std::int64_t>(here);
  return 0;
}

int read_at(std::FILE* stream, void* data, std::size_t size, std::int64_t offset,
            std::size_t& got) {
  const int descriptor = fileno(stream);
  got = 0;
  while (got < size) {
    errno = 0;
    ssize_t now = pread(descriptor, static_cast<char*>(data) + got, size - got,
                        static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (now < 0 && errno == EINTR) continue;
    if (now < 0) return errno_or_io();
    if (now == 0) break;  // the end of the file
    got += static_cast<std::size_t>(now);
  }
  return 0;
}

bool reads_in_parallel() { return true; }

int identify(std::FILE* stream, FileIdentity& identity) {
  struct stat status {};
  if (fstat(fileno(stream), &status) != 0) return errno_or_io();
  identity.device = static_cast<std::uint64_t>(status.st_dev);
  identity.inode = static_cast<std::uint64_t>(status.st_ino);
  identity.size = static_cast<std::int64_t>(status.st_size);
  identity.modified = time_of(status.st_mtim);
  identity.changed = time_of(status.st_ctim);
  identity.regular = S_ISREG(status.st_mode);
  return 0;
}

int replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  errno = 0;
  if (std::rename(from.c_str(), to.c_str()) != 0) return errno_or_io();
  return 0;
}

int remove_file(const std::filesystem::path& path) {
  errno = 0;
  if (std::remove(path.c_str()) != 0) return errno_or_io();
  return 0;
}

int sync_stream(std::FILE* stream) {
  errno = 0;
  if (std::fflush(stream) != 0) return errno_or_io();
  if (fsync(fileno(stream)) != 0) return errno_or_io();
  return 0;
}

void append_name(std::filesystem::path& directory, const std::string& name) { directory /= name; }

unsigned long process_id() { return static_cast<unsigned long>(getpid()); }

bool read_setting_file(const std::filesystem::path& path, std::string& text) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  text.clear();
  char part[4096];
  bool whole = true;
  while (true) {
    const ssize_t got = read(descriptor, part, sizeof part);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      whole = got == 0;
      break;
    }
    text.append(part, static_cast<std::size_t>(got));
  }
  close(descriptor);
  return whole;
}

unsigned processors_of_this_process() {
  const std::vector<unsigned> processors = processors_in_mask();
  if (!processors.empty()) return static_cast<unsigned>(processors.size());
  return std::thread::hardware_concurrency();
}

std::vector<unsigned> processors_in_mask() {
  std::vector<unsigned> processors;
#if defined(__linux__)
  // A mask as large as the kernel's, whatever the number of processors.
  for (std::size_t count = 1024; count <= (std::size_t{1} << 20); count *= 2) {
    cpu_set_t* set = CPU_ALLOC(count);
    if (set == nullptr) break;
    const std::size_t size = CPU_ALLOC_SIZE(count);
    CPU_ZERO_S(size, set);
    const int result = sched_getaffinity(0, size, set);
    const int error = errno;
    if (result == 0) {
      for (std::size_t cpu = 0; cpu < count; ++cpu) {
        if (CPU_ISSET_S(cpu, size, set)) processors.push_back(static_cast<unsigned>(cpu));
      }
    }
    CPU_FREE(set);
    if (result == 0 || error != EINVAL) break;
  }
#endif
  return processors;
}

int current_processor() {
#if defined(__linux__)
  return sched_getcpu();
#else
  return -1;
#endif
}

// A started thread: its work, the mask it takes before the work, and the
// processor it began on.
struct ThreadRecord {
  pthread_t thread{};
  std::function<void()> work;
  std::vector<unsigned> all;
  int began_on = -1;
};

namespace {

#if defined(__linux__)
// A mask of the processors, and its size in bytes; nullptr where it cannot
// be had. Freed with CPU_FREE.
cpu_set_t* mask_of(const std::vector<unsigned>& processors, std::size_t& size) {
  unsigned most = 0;
  for (unsigned processor : processors) most = std::max(most, processor);
  cpu_set_t* set = CPU_ALLOC(most + 1);
  if (set == nullptr) return nullptr;
  size = CPU_ALLOC_SIZE(most + 1);
  CPU_ZERO_S(size, set);
  for (unsigned processor : processors) CPU_SET_S(processor, size, set);
  return set;
}
#endif

// An exception out of the work ends the program, as it does out of a
// std::thread's.
void run_work(ThreadRecord& record) noexcept { record.work(); }

extern "C" void* run_thread(void* argument) {
  ThreadRecord& record = *static_cast<ThreadRecord*>(argument);
  record.began_on = current_processor();
#if defined(__linux__)
  // Placed where it began only for its start: from now on the system may
  // move it, as it moves any thread, when other work takes its processor.
  std::size_t size = 0;
  if (cpu_set_t* whole = record.all.empty() ? nullptr : mask_of(record.all, size)) {
    sched_setaffinity(0, size, whole);
    CPU_FREE(whole);
  }
#endif
  run_work(record);
  return nullptr;
}

}  // namespace

int start_thread(std::function<void()> work, int first, const std::vector<unsigned>& all,
                 ThreadRecord*& thread) {
  auto record = std::make_unique<ThreadRecord>();
  record->work = std::move(work);
  int error = EAGAIN;
#if defined(__linux__)
  // The affinity of the attribute is set before the thread runs (the C
  // library holds the thread until it is), so that the system starts it
  // there rather than beside the thread that starts it.
  if (first >= 0) {
    record->all = all;
    std::size_t size = 0;
    cpu_set_t* place = mask_of({static_cast<unsigned>(first)}, size);
    pthread_attr_t attributes;
    if (place != nullptr && pthread_attr_init(&attributes) == 0) {
      if (pthread_attr_setaffinity_np(&attributes, size, place) == 0) {
        error = pthread_create(&record->thread, &attributes, run_thread, record.get());
      }
      pthread_attr_destroy(&attributes);
    }
    if (place != nullptr) CPU_FREE(place);
  }
#else
  (void)first;
  (void)all;
#endif
  // A processor that the system refuses (gone from the mask meanwhile): the
  // thread starts where the system starts it.
  if (error != 0) {
    record->all.clear();
    error = pthread_create(&record->thread, nullptr, run_thread, record.get());
  }
  if (error != 0) return error;
  thread = record.release();
  return 0;
}

int join_thread(ThreadRecord* thread) {
  pthread_join(thread->thread, nullptr);
  const int began_on = thread->began_on;
  delete thread;
  return began_on;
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

// Names are bytes here, taken as they are: UTF-8 where the user's locale is.
std::vector<std::string> command_line(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

std::filesystem::path path_of_text(std::string_view text) {
  return std::filesystem::path(std::string(text));
}

std::string text_of_path(const std::filesystem::path& path) { return path.native(); }

// Held temporaries.

namespace {

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when path still names the file open on fd.
bool still_named(int fd, const std::filesystem::path& path) {
  struct stat held {};
  struct stat named {};
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && same_file(held, named);
}

}  // namespace

Hold hold_temporary(std::FILE* stream, const std::filesystem::path& path) {
  Hold hold;
  hold.lock_fd = fcntl(fileno(stream), F_DUPFD_CLOEXEC, 3);
  if (hold.lock_fd < 0) {
    hold.error = errno;
    return hold;
  }
  // A remover of dead temporaries may hold the lock for a moment, between
  // our creation of the file and this lock: then it has removed the file.
  while (flock(hold.lock_fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    close(std::exchange(hold.lock_fd, -1));  // no locks here: kept unlocked
    return hold;
  }
  if (!still_named(hold.lock_fd, path)) {
    close(std::exchange(hold.lock_fd, -1));
    hold.lost = true;
  }
  return hold;
}

void release_temporary(int lock_fd) {
  if (lock_fd >= 0) close(lock_fd);
}

void remove_if_dead(const std::filesystem::path& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat held {};
  // Only the holder of the lock removes, and only the file it has locked:
  // a newer temporary of the same name is never touched.
  if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      still_named(fd, path)) {
    unlink(path.c_str());
  }
  close(fd);
}

int target_kind(const std::filesystem::path& path) { return regular_or_none(path); }

int may_write(const std::filesystem::path& path) {
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno_or_io();
}

int copy_permissions(std::FILE* stream, const std::filesystem::path& target) {
  struct stat old {};
  if (stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return 0;
  return fchmod(fileno(stream), old.st_mode & 0777) == 0 ? 0 : errno_or_io();
}

void sync_directory(const std::filesystem::path& dir) {
  int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Record files.

int open_for_appending(const std::filesystem::path& path, int& descriptor) {
  descriptor = open_regular(path, O_WRONLY | O_CREAT | O_APPEND, 0666);
  return descriptor < 0 ? errno_or_io() : 0;
}

int names_descriptor(const std::filesystem::path& path, int descriptor, bool& same) {
  struct stat held {};
  if (fstat(descriptor, &held) != 0) return errno_or_io();
  struct stat named {};
  if (stat(path.c_str(), &named) != 0) {
    if (errno != ENOENT) return errno_or_io();
    same = false;
    return 0;
  }
  same = held.st_dev == named.st_dev && held.st_ino == named.st_ino;
  return 0;
}

int lock_file(int descriptor) {
  while (flock(descriptor, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    // A file system that keeps no such locks: the records go in unlocked.
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return 0;
    return errno_or_io();
  }
  return 0;
}

void unlock_file(int descriptor) { flock(descriptor, LOCK_UN); }

int file_size(int descriptor, std::int64_t& size) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return errno_or_io();
  size = static_cast<std::int64_t>(status.st_size);
  return 0;
}

int empty_file(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return errno_or_io();
  return S_ISREG(status.st_mode) ? cut_to(descriptor, 0) : 0;
}

int cut_to(int descriptor, std::int64_t size) {
  errno = 0;
  return ftruncate(descriptor, static_cast<off_t>(size)) == 0 ? 0 : errno_or_io();
}

int write_all(int descriptor, const void* data, std::size_t size, std::size_t& written) {
  const char* bytes = static_cast<const char*>(data);
  written = 0;
  while (written < size) {
    errno = 0;
    ssize_t got = write(descriptor, bytes + written, size - written);
    if (got > 0) {
      written += static_cast<std::size_t>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return got == 0 ? EIO : errno_or_io();
    }
  }
  return 0;
}

int close_descriptor(int descriptor) {
  errno = 0;
  return close(descriptor) == 0 ? 0 : errno_or_io();
}

// Signals and standard streams.

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};
struct sigaction g_saved[std::size(kStopSignals) + std::size(kIgnoredSignals)];

}  // namespace

void catch_stop_signals(void (*note)(int)) {
  std::size_t i = 0;
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read or write waiting on a pipe or terminal returns at
  // once with EINTR.
  action.sa_handler = note;
  for (int signal_number : kStopSignals) {
    sigaction(signal_number, nullptr, &g_saved[i]);
    // A signal that our parent ignores (SIGINT of a background job) stays so.
    if (g_saved[i].sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);
    ++i;
  }
  action.sa_handler = SIG_IGN;
  for (int signal_number : kIgnoredSignals) sigaction(signal_number, &action, &g_saved[i++]);
}

void restore_signals() {
  std::size_t i = 0;
  for (int signal_number : kStopSignals) sigaction(signal_number, &g_saved[i++], nullptr);
  for (int signal_number : kIgnoredSignals) sigaction(signal_number, &g_saved[i++], nullptr);
}

const char* system_signal_name(int signal_number) {
  return signal_number == SIGHUP ? "SIGHUP" : nullptr;
}

void ignore_size_limit_signal() {
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &action, nullptr);
}

namespace {
sigset_t g_mask_before_block;
}  // namespace

void block_stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kStopSignals) sigaddset(&set, signal_number);
  pthread_sigmask(SIG_BLOCK, &set, &g_mask_before_block);
}

void unblock_stop_signals() { pthread_sigmask(SIG_SETMASK, &g_mask_before_block, nullptr); }

bool reserve_standard_streams() {
  bool output_open = true;
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    if (fd == 1) output_open = false;
    // open() returns the lowest free descriptor: this one.
    int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd >= 0 && null_fd != fd) close(null_fd);
  }
  return output_open;
}

}  // namespace dosfs::platform
