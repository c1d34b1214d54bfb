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
// from any thread; only the thread of the holding read waits.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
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

// Called after every read of got bytes from descriptor.
void after_read(int descriptor, long long got) {
  const Pause& pause = pause_settings();
  if (!pause.armed || got <= 0 || g_held.load()) return;
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || status.st_ino != pause.inode) return;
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

}  // extern "C"
