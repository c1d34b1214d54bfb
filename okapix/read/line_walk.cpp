#include "okapix/read/line_walk.h"

#include <stdexcept>

#include "okapix/read/line_walk_parts.h"

namespace okapix {

LineWalk walk_lines(const char* begin, const char* limit, std::size_t max_line, char stop,
                    StopLines& stop_lines, WalkInstructions instructions) {
  if (max_line < 64 || max_line > kLongestWalkLine) {
    throw std::invalid_argument("walk_lines: max_line out of range");
  }
  walk_parts::Walk walk{begin, limit, max_line, stop, stop_lines};
  if (instructions == WalkInstructions::kPlain) {
    walk_parts::Stops stops;
    return walk_parts::finish_walk(walk, walk_parts::Place{begin, 0, 0, 0}, stops);
  }
#if OKAPIX_AVX2_WALK
  if (instructions == WalkInstructions::kBest && walk_parts::has_avx2()) {
    return walk_parts::walk_avx2(walk);
  }
#else
  (void)instructions;
#endif
  return walk_parts::walk_sse2(walk);
}

}  // namespace okapix
