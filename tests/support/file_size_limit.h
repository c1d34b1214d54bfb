// A file size limit (RLIMIT_FSIZE) for the life of the object, with SIGXFSZ
// ignored meanwhile, so that a write reaching the limit fails with EFBIG
// (after writing what fits) instead of killing the test. Both are put back
// as they were at destruction.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdint>

namespace testing_support {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uint64_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    EXPECT_EQ(sigaction(SIGXFSZ, &ignore, &previous_action_), 0);
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &previous_limit_), 0);
    rlimit limit = previous_limit_;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_limit_);
    sigaction(SIGXFSZ, &previous_action_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct sigaction previous_action_ {};
  rlimit previous_limit_{};
};

}  // namespace testing_support
