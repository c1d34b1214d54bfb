// The counted gate of the file operations; see fault_plan.h.
#include "dosfs/fault_plan.h"

#include <cerrno>
#include <utility>

#include "dosfs/stop_signals.h"

namespace dosfs {

// Numbers each checked operation and decides its outcome: arm() sets which number fails and with
// what error, at() sets an action for one number, and check() returns 0 or an errno value.
void FaultPlan::arm(std::uint64_t k, int error_number, bool persistent) {
  fail_at_ = k;
  error_number_ = error_number;
  persistent_ = persistent;
}

void FaultPlan::disarm() { fail_at_ = 0; }

void FaultPlan::at(std::uint64_t k, std::function<void()> action) {
  act_at_ = k;
  action_ = std::move(action);
}

int FaultPlan::check(Op op) {
  const std::uint64_t number = ++count_;
  // The action is taken out before it runs, so it fires once, and a stop signal it raises is seen
  // by the next test.
  if (number == act_at_ && action_) std::exchange(action_, nullptr)();
  if (op != Op::kRemove && stop_signal() != 0) return EINTR;
  if (fail_at_ == 0) return 0;
  if (number == fail_at_ || (persistent_ && number > fail_at_)) {
    ++failures_;
    return error_number_;
  }
  return 0;
}

}  // namespace dosfs
