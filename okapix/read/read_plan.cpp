// The number of threads asked for; see read_plan.h.
#include "okapix/read/read_plan.h"

namespace okapix {

std::optional<unsigned> threads_asked(std::string_view setting) {
  if (setting.empty()) return std::nullopt;
  unsigned value = 0;
  for (char c : setting) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > kMostThreads) return std::nullopt;
  }
  if (value < 1) return std::nullopt;
  return value;
}

}  // namespace okapix
