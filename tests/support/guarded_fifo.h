// A named pipe for the tests of programs that must refuse one: made at a
// path, with a writer held ready on a thread of the test. Should the program
// under test open the pipe for reading (which it must not), that writer's
// open meets it and closes at once, so that the program reads an empty file
// and ends with some other output than the refusal, instead of waiting for
// ever on a pipe with no writer. The destructor lets the writer go whether
// or not a reader came, by opening the pipe for reading itself.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <thread>

namespace testing_support {

class GuardedFifo {
 public:
  explicit GuardedFifo(std::filesystem::path path) : path_(std::move(path)) {
    if (mkfifo(path_.c_str(), 0644) != 0) {
      ADD_FAILURE() << "cannot make the named pipe " << path_;
      return;
    }
    writer_ = std::thread([this] {
      while (!released_.load()) {
        int fd = open(path_.c_str(), O_WRONLY | O_CLOEXEC);  // waits for a reader
        if (fd < 0) break;
        close(fd);
      }
    });
  }
  ~GuardedFifo() { release(); }
  GuardedFifo(const GuardedFifo&) = delete;
  GuardedFifo& operator=(const GuardedFifo&) = delete;

  // Ends the writer; the pipe stays.
  void release() {
    if (!writer_.joinable()) return;
    released_.store(true);
    // Meets the writer's open if no reader did; reads nothing.
    int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer_.join();
    if (fd >= 0) close(fd);
  }

 private:
  std::filesystem::path path_;
  std::atomic<bool> released_{false};
  std::thread writer_;
};

// Puts what is no regular file in the place of files below dir: at pipe
// (when given) a named pipe, held in fifo; at zero_link (when given) a link
// to /dev/zero, which reads for ever.
inline void place_non_files(const std::filesystem::path& dir, const char* pipe,
                            const char* zero_link, std::optional<GuardedFifo>& fifo) {
  if (pipe != nullptr) {
    std::filesystem::remove(dir / pipe);
    fifo.emplace(dir / pipe);
  }
  if (zero_link != nullptr) {
    std::filesystem::remove(dir / zero_link);
    std::filesystem::create_symlink("/dev/zero", dir / zero_link);
  }
}

}  // namespace testing_support
