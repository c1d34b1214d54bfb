// The plain code of the walk: the rare chunks that hold a stop byte or a
// zero byte, the end of a run, and the whole walk where there are no vector
// instructions.
#include "okapix/text/line_walk_parts.h"

namespace okapix::walk_parts {
namespace {

std::uint64_t below(std::uint64_t bits) { return (std::uint64_t{1} << bits) - 1; }  // bits < 64

std::uint64_t flipped_sum(const char* data, std::size_t size) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < size; ++i) sum += static_cast<unsigned char>(data[i] ^ 0x80);
  return sum;
}

LineWalk walk_result(const Walk& walk, const char* end, std::uint64_t flipped, std::int64_t lines,
                     bool finished) {
  auto bytes = static_cast<std::uint64_t>(end - walk.begin);
  return LineWalk{end, static_cast<std::uint32_t>(flipped - 128 * bytes), lines, finished};
}

}  // namespace

LineWalk stop_walk(const Walk& walk, const Place& place, std::uint64_t feeds, const char* line) {
  std::uint64_t flipped = place.flipped;
  std::int64_t lines = place.lines;
  if (line < place.chunk) {
    flipped -= flipped_sum(line, static_cast<std::size_t>(place.chunk - line));
  } else {
    auto into = static_cast<std::size_t>(line - place.chunk);
    flipped += flipped_sum(place.chunk, into);
    lines += count_bits(feeds & below(into));
  }
  return walk_result(walk, line, flipped, lines, false);
}

const char* special_chunk(const Walk& walk, Place& place, std::uint64_t feeds, std::uint64_t stops,
                          std::uint64_t zeros) {
  // The line in progress may hide bytes behind a zero byte: the walk leaves
  // it, and all that follows, to the caller.
  if (zeros != 0) return place.chunk - place.open;
  bool first_checked = false;
  for (; stops != 0; stops &= stops - 1) {
    std::uint64_t at = trailing_zeros(stops);
    if (place.chunk + at < place.taken_until) continue;  // within a line taken already
    std::uint64_t before = feeds & below(at);
    if (before != 0 && !first_checked) {
      if (place.open + trailing_zeros(before) >= walk.max_line) return place.chunk - place.open;
      first_checked = true;
    }
    const char* line =
        before != 0 ? place.chunk + 64 - leading_zeros(before) : place.chunk - place.open;
    std::uint64_t after = feeds & ~below(at);  // the first of them ends the line
    const char* end = after != 0 ? place.chunk + trailing_zeros(after) + 1 : nullptr;
    const char* next = walk.stop_lines.take(line, end);
    if (next == nullptr) return line;
    place.taken_until = next;
  }
  return nullptr;
}

LineWalk finish_walk(const Walk& walk, Place place) {
  while (place.chunk < walk.limit) {
    std::size_t left =
        walk.limit - place.chunk < 64 ? static_cast<std::size_t>(walk.limit - place.chunk) : 64;
    std::uint64_t feeds = 0, stops = 0, zeros = 0;
    for (std::size_t i = 0; i < left; ++i) {
      feeds |= static_cast<std::uint64_t>(place.chunk[i] == '\n') << i;
      stops |= static_cast<std::uint64_t>(place.chunk[i] == walk.stop) << i;
      zeros |= static_cast<std::uint64_t>(place.chunk[i] == '\0') << i;
    }
    if ((stops | zeros) != 0) {
      if (const char* line = special_chunk(walk, place, feeds, stops, zeros)) {
        return stop_walk(walk, place, feeds, line);
      }
    }
    if (feeds != 0 && place.open + trailing_zeros(feeds) >= walk.max_line) {
      return stop_walk(walk, place, feeds, place.chunk - place.open);
    }
    place.flipped += flipped_sum(place.chunk, left);
    place.lines += count_bits(feeds);
    place.open = leading_zeros(feeds) + (feeds == 0 ? place.open : 0);
    place.chunk += 64;
  }
  // A last line without line feed is a line like any other.
  const char* last = place.chunk - place.open;
  if (last < walk.limit) {
    if (last >= place.taken_until &&
        static_cast<std::uint64_t>(walk.limit - last) > walk.max_line) {
      Place at_end = place;
      at_end.chunk = walk.limit;
      return stop_walk(walk, at_end, 0, last);
    }
    ++place.lines;
  }
  return walk_result(walk, walk.limit, place.flipped, place.lines, true);
}

}  // namespace okapix::walk_parts
