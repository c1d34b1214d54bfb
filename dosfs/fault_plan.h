// The counted gate that the file operations of a run pass: it counts
// each one and can make the k-th fail with a chosen errno, once (transient)
// or from then on (persistent), the way SQLite tests its I/O errors. Once a
// stop signal has come (stop_signals.h), every operation but a removal
// fails at the gate with EINTR.
//
// Which operations pass it, and which pass beside it and why, is said where
// each is declared (file.h, mapped_part.h, replace_file.h, record_file.h,
// dos_path.h, processors.h, program_files.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "dosfs/status.h"

namespace dosfs {

// It may be passed from several threads at once (the threads of one scan);
// the k-th operation is then the k-th to reach it.
class FaultPlan {
 public:
  FaultPlan() = default;
  FaultPlan(const FaultPlan&) = delete;
  FaultPlan& operator=(const FaultPlan&) = delete;

  // Fails operation number k (counted from 1 since the last reset) with
  // error_number; with persistent, every later operation fails too.
  void arm(std::uint64_t k, int error_number, bool persistent);
  void disarm();
  // Sets the operation count back to 0 (the plan stays armed).
  void reset_count() { count_ = 0; }
  std::uint64_t count() const { return count_.load(); }
  // Number of operations that were made to fail.
  std::uint64_t failures() const { return failures_.load(); }

  // Runs action just before operation number k goes ahead, once: what
  // another program does to the files at that moment (tests).
  void at(std::uint64_t k, std::function<void()> action);

  // Counts one operation; returns 0, or the errno with which it must fail.
  int check(Op op);

 private:
  std::atomic<std::uint64_t> count_{0};
  std::uint64_t act_at_ = 0;  // 0: no action
  std::function<void()> action_;
  std::uint64_t fail_at_ = 0;  // 0: not armed
  int error_number_ = 0;
  bool persistent_ = false;
  std::atomic<std::uint64_t> failures_{0};
};

}  // namespace dosfs
