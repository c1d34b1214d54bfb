// The walk over many lines at once: the fast path of the personal-file scan.
//
// walk_lines() goes 64 bytes at a time over a run of whole reads, adding up
// the bytes and counting the lines, and hands only the lines that hold a stop
// byte to the caller. It goes in two passes over each 2 KiB of the run: the
// first sums, counts and measures the lines and notes where the stop bytes
// are, with no branch for a line or a stop byte; the second hands on the
// lines of the stop bytes noted. The plain code of line_walk_plain.cpp does
// the second pass, the end of a run and, where there are no vector
// instructions, the whole walk; the vector loops over whole chunks are in
// line_walk_sse2.cpp (every x86-64 processor) and line_walk_avx2.cpp (taken
// where the processor has AVX2).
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
  const char* end = nullptr;     // the end of the run, or the start of the line it stopped at
  std::uint32_t signed_sum = 0;  // of the bytes before end, each a signed 8-bit value, wrapping
  std::int64_t lines = 0;        // lines before end
  bool finished = false;         // end is the end of the run
};

// Walks the lines of the run [begin, limit), many at a time: it takes every
// line that is at most max_line bytes long (line feed included) and holds no
// zero byte, handing those that hold the stop byte to stop_lines once each,
// in order, and stops at the first line that is longer or is refused by
// stop_lines, or at the line that runs into the 64 bytes holding a zero
// byte. A line without line feed at the end of the run is taken like any
// other. begin must start a line, and max_line must be from 64 to
// kLongestWalkLine (else std::invalid_argument).
//
// The walk uses the best vector instructions that the processor has, or,
// with WalkInstructions::kBaseline, those that every processor of its kind
// has; both walk alike (tests run both).
enum class WalkInstructions { kBest, kBaseline };
inline constexpr std::size_t kLongestWalkLine = 255;
LineWalk walk_lines(const char* begin, const char* limit, std::size_t max_line, char stop,
                    StopLines& stop_lines, WalkInstructions instructions = WalkInstructions::kBest);

}  // namespace okapix
