// Preloaded into a program under test (LD_PRELOAD), holds it at a chosen
// moment of its reading of one file, so that a test can act exactly then:
//
//   READ_PAUSE_INODE  the inode number of the file
//   READ_PAUSE_BYTES  the read that brings the bytes read from the file to
//                     at least this many is the one that holds
//   READ_PAUSE_FIFOS  a path: that read, once done, writes one byte into the
//                     FIFO PATH.held, then waits for one from the FIFO PATH.go
//                     before it returns to the program
//
// The reads are those of read, pread and fread, whichever the program uses,
// from any thread; only the thread of the holding read waits. A mapping of
// the file is read too: its bytes count as read once the program gives them
// back to the system (madvise MADV_DONTNEED), as a reader of a mapped file
// does with each window it has walked before it takes the next.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Pause {
  ino_t inode = 0;
  long long bytes = 0;
  std::string fifos;
  bool armed = false;
};

const Pause& pause_settings() {
  static const Pause pause = [] {
    Pause p;
    const char* inode = std::getenv("READ_PAUSE_INODE");
    const char* bytes = std::getenv("READ_PAUSE_BYTES");
    const char* fifos = std::getenv("READ_PAUSE_FIFOS");
    if (inode != nullptr && bytes != nullptr && fifos != nullptr) {
      p.inode = static_cast<ino_t>(std::strtoull(inode, nullptr, 10));
      p.bytes = std::strtoll(bytes, nullptr, 10);
      p.fifos = fifos;
      p.armed = true;
    }
    return p;
  }();
  return pause;
}

std::atomic<long long> g_bytes_read{0};
std::atomic<bool> g_held{false};

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool is_the_file(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && status.st_ino == pause_settings().inode;
}

// Called after got bytes of the file were read.
void after_bytes(long long got) {
  const Pause& pause = pause_settings();
  long long total = g_bytes_read.fetch_add(got) + got;
  if (total < pause.bytes || g_held.exchange(true)) return;
  int held = open((pause.fifos + ".held").c_str(), O_WRONLY);
  char byte = 'h';
  if (held >= 0) {
    if (write(held, &byte, 1) != 1) std::abort();
    close(held);
  }
  int go = open((pause.fifos + ".go").c_str(), O_RDONLY);
  if (go >= 0) {
    if (read(go, &byte, 1) != 1) std::abort();
    close(go);
  }
}

// Called after every read of got bytes from descriptor.
void after_read(int descriptor, long long got) {
  const Pause& pause = pause_settings();
  if (!pause.armed || got <= 0 || g_held.load() || !is_the_file(descriptor)) return;
  after_bytes(got);
}

// The mappings of the file: where each starts and ends in memory.
struct Mapping {
  std::atomic<std::uintptr_t> start{0};
  std::atomic<std::uintptr_t> end{0};
};
Mapping g_mappings[256];

void after_map(int descriptor, void* address, std::size_t size) {
  if (descriptor < 0 || address == MAP_FAILED || !pause_settings().armed ||
      !is_the_file(descriptor)) {
    return;
  }
  const auto start = reinterpret_cast<std::uintptr_t>(address);
  for (Mapping& mapping : g_mappings) {
    std::uintptr_t free = 0;
    if (mapping.start.compare_exchange_strong(free, start)) {
      mapping.end.store(start + size);
      return;
    }
  }
}

// Called after the program gave back [address, address + size).
void after_release(void* address, std::size_t size) {
  if (!pause_settings().armed || size == 0 || g_held.load()) return;
  const auto start = reinterpret_cast<std::uintptr_t>(address);
  for (const Mapping& mapping : g_mappings) {
    if (mapping.start.load() <= start && start + size <= mapping.end.load()) {
      after_bytes(static_cast<long long>(size));
      return;
    }
  }
}

}  // namespace

extern "C" {

ssize_t read(int descriptor, void* data, size_t size) {
  static const auto real = next<ssize_t (*)(int, void*, size_t)>("read");
  ssize_t got = real(descriptor, data, size);
  after_read(descriptor, got);
  return got;
}

ssize_t pread(int descriptor, void* data, size_t size, off_t offset) {
  static const auto real = next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  ssize_t got = real(descriptor, data, size, offset);
  after_read(descriptor, got);
  return got;
}

ssize_t pread64(int descriptor, void* data, size_t size, off_t offset) {
  static const auto real = next<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
  ssize_t got = real(descriptor, data, size, offset);
  after_read(descriptor, got);
  return got;
}

size_t fread(void* data, size_t size, size_t count, FILE* stream) {
  static const auto real = next<size_t (*)(void*, size_t, size_t, FILE*)>("fread");
  size_t got = real(data, size, count, stream);
  after_read(fileno(stream), static_cast<long long>(got * size));
  return got;
}

void* mmap(void* address, size_t size, int protection, int flags, int descriptor,
           off_t offset) noexcept {
  static const auto real = next<void* (*)(void*, size_t, int, int, int, off_t)>("mmap");
  void* mapping = real(address, size, protection, flags, descriptor, offset);
  after_map(descriptor, mapping, size);
  return mapping;
}

void* mmap64(void* address, size_t size, int protection, int flags, int descriptor,
             off_t offset) noexcept {
  static const auto real = next<void* (*)(void*, size_t, int, int, int, off_t)>("mmap64");
  void* mapping = real(address, size, protection, flags, descriptor, offset);
  after_map(descriptor, mapping, size);
  return mapping;
}

int madvise(void* address, size_t size, int advice) noexcept {
  static const auto real = next<int (*)(void*, size_t, int)>("madvise");
  const int result = real(address, size, advice);
  if (result == 0 && advice == MADV_DONTNEED) after_release(address, size);
  return result;
}

}  // extern "C"
