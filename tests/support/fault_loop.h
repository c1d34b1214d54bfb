// The fault loop of the I/O-fault tests: a job is run again and again on a
// file system whose k-th file operation fails, for k = 1, 2, ... until a run
// no longer reaches operation k, with each of a few errors, failing once and
// failing from then on.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ostream>

#include "dosfs/file.h"

namespace testing_support {

// The errors injected: a full disk, a failing device, a refused access.
inline constexpr int kFaultErrors[] = {ENOSPC, EIO, EACCES};

// Operation number `operation` of a run (counted from 1) fails with
// error_number; with persistent, every operation after it fails too.
struct Fault {
  std::uint64_t operation = 0;
  int error_number = 0;
  bool persistent = false;

  void arm(dosfs::FaultPlan& plan) const { plan.arm(operation, error_number, persistent); }
};

inline std::ostream& operator<<(std::ostream& out, const Fault& fault) {
  return out << "operation " << fault.operation << (fault.persistent ? " and on" : " once") << ", "
             << std::strerror(fault.error_number);
}

// Calls run(fault) for every fault of the loop, each call traced with its
// fault. run arms the fault on the file system of a fresh run (fault.arm),
// runs the job, checks what it left, and returns whether the fault was met
// (the file system made an operation fail); the first run that meets no
// fault ends the loop for that error and persistence. A loop longer than
// max_operation runs fails the test. Returns the number of runs that met
// their fault.
template <typename Run>
std::uint64_t for_each_fault(Run&& run, std::uint64_t max_operation = 1000) {
  std::uint64_t met = 0;
  for (int error_number : kFaultErrors) {
    for (bool persistent : {false, true}) {
      for (std::uint64_t k = 1;; ++k) {
        const Fault fault{k, error_number, persistent};
        SCOPED_TRACE(testing::Message() << fault);
        if (!run(fault)) break;
        ++met;
        if (k >= max_operation) {
          ADD_FAILURE() << "the fault loop does not end";
          return met;
        }
      }
    }
  }
  return met;
}

}  // namespace testing_support
