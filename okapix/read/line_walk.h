// The walk over many lines at once: the fast path of the personal-file scan.
//
// walk_lines() goes 64 bytes at a time over a run of whole reads, adding up
// the bytes and counting the lines, and hands only the lines that hold a stop
// byte to the caller. It goes in two passes over each 4 KiB of the run: the
// first sums, counts and measures the lines and notes which 64 bytes hold a
// stop byte, with no branch for a line or a stop byte; the second notes
// those stop bytes, whose lines are handed on many at a time. The loop over
// whole chunks is written once (line_walk_loop.h) for a chunk type of each
// instruction set, line_walk_sse2.cpp (every x86-64 processor), line_walk_avx2.cpp and
// line_walk_avx512.cpp (each taken where the processor has it); the plain
// code of line_walk_plain.cpp hands the lines on, walks the end of a run and
// the line at which a walk stops, and, where there are no vector
// instructions, the whole run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace okapix {

// Called by walk_lines() for each line that holds its stop byte.
class StopLines {
 public:
  // Takes the line that starts at start: it lies whole in the run, is at
  // most max_line bytes long (line feed included) and holds no zero byte.
  // Returns false to end the walk at this line.
  virtual bool take(const char* start) = 0;

 protected:
  ~StopLines() = default;
};

// How far walk_lines() went.
struct LineWalk {
  const char* end = nullptr;  // the end of the run, or the start of the line it stopped at
  // The index file's cheksum of the bytes before end (formats::cheksum_of):
  // each a signed 8-bit value, added, wrapping.
  std::uint32_t signed_sum = 0;
  std::int64_t lines = 0;  // lines before end
  bool finished = false;   // end is the end of the run
};

// Walks the lines of the run [begin, limit), many at a time: it takes every
// line that is at most max_line bytes long (line feed included) and holds no
// zero byte, handing those that hold the stop byte to stop_lines once each,
// in order, and stops at the first line that is longer, holds a zero byte or
// is refused by stop_lines. A line without line feed at the end of the run
// is taken like any other. begin must start a line, and max_line must be
// from 64 to kLongestWalkLine (else std::invalid_argument).
//
// The walk uses the best vector instructions that the processor has
// (kBest: AVX-512, else AVX2, else those that every processor of its kind
// has); with kAvx512 or kAvx2 that set where the processor has it
// (has_walk_instructions()), else the best it has below it; with kBaseline
// those that every processor of its kind has (SSE2 on x86-64); with kPlain
// none (the plain code, which the others are held to in tests and fuzzing,
// and which walks where there are no vector instructions). All give the same
// result.
enum class WalkInstructions { kBest, kAvx512, kAvx2, kBaseline, kPlain };
inline constexpr std::size_t kLongestWalkLine = 255;
LineWalk walk_lines(const char* begin, const char* limit, std::size_t max_line, char stop,
                    StopLines& stop_lines, WalkInstructions instructions = WalkInstructions::kBest);

// True where walk_lines() walks with the instructions named: always for
// kBest, kBaseline and kPlain; for kAvx512 and kAvx2 where the processor has
// them.
bool has_walk_instructions(WalkInstructions instructions);

}  // namespace okapix
