// The choice of the walk's instructions; see line_walk.h.
#include "okapix/read/line_walk.h"

#include <stdexcept>

#include "okapix/read/line_walk_parts.h"

namespace okapix {

// Picks which version of the line walk runs, from the caller's wish, what was compiled in and what
// the processor reports. The query tells whether a named set is there; the walk itself never
// refuses a set that is missing, but falls to the next one below.
bool has_walk_instructions(WalkInstructions instructions) {
  switch (instructions) {
#if OKAPIX_AVX512_WALK
    case WalkInstructions::kAvx512:
      return walk_parts::has_avx512();
    case WalkInstructions::kAvx2:
      return walk_parts::has_avx2();
#else
    case WalkInstructions::kAvx512:
    case WalkInstructions::kAvx2:
      return false;
#endif
    case WalkInstructions::kBest:
    case WalkInstructions::kBaseline:
    case WalkInstructions::kPlain:
      break;
  }
  return true;
}

LineWalk walk_lines(const char* begin, const char* limit, std::size_t max_line, char stop,
                    StopLines& stop_lines, WalkInstructions instructions) {
  // Both bounds are allowed: 64 and 255 pass, 63 and 256 throw. From 64 up, a line lying within
  // one 64-byte chunk cannot be too long.
  if (max_line < 64 || max_line > kLongestWalkLine) {
    throw std::invalid_argument("walk_lines: max_line out of range");
  }
  walk_parts::Walk walk{begin, limit, max_line, stop, stop_lines};
  switch (instructions) {
    case WalkInstructions::kPlain: {
      walk_parts::Stops stops;
      return walk_parts::finish_walk(walk, walk_parts::Place{begin, 0, 0, 0}, stops);
    }
    // On a processor with AVX2 but no AVX-512, both cases fall through to walk_avx2.
    case WalkInstructions::kBest:
    case WalkInstructions::kAvx512:
#if OKAPIX_AVX512_WALK
      if (walk_parts::has_avx512()) return walk_parts::walk_avx512(walk);
#endif
      [[fallthrough]];
    case WalkInstructions::kAvx2:
#if OKAPIX_AVX2_WALK
      if (walk_parts::has_avx2()) return walk_parts::walk_avx2(walk);
#endif
      [[fallthrough]];
    case WalkInstructions::kBaseline:
      break;
  }
  // Reached by kBaseline directly, and by the others once no wider set returned.
  return walk_parts::walk_sse2(walk);
}

}  // namespace okapix
