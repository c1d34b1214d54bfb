// The plain code of the walk: the second pass, which hands on the lines of
// the stop bytes, the end of a run, and the whole walk where there are no
// vector instructions.
#include <algorithm>

#include "formats/index_file.h"
#include "okapix/read/line_walk_parts.h"

namespace okapix::walk_parts {
namespace {

std::int64_t line_feeds(const char* data, std::size_t size) {
  std::int64_t feeds = 0;
  for (std::size_t i = 0; i < size; ++i) feeds += data[i] == '\n' ? 1 : 0;
  return feeds;
}

LineWalk walk_result(const char* end, std::uint32_t sum, std::int64_t lines, bool finished) {
  return LineWalk{end, sum, lines, finished};
}

// The start of the line that holds at.
const char* line_start(const Walk& walk, const char* at) {
  while (at != walk.begin && at[-1] != '\n') --at;
  return at;
}

}  // namespace

const char* hand_on(const Walk& walk, Place& place, Stops& stops, const char* bound) {
  std::size_t i = 0;
  for (; i < stops.count && stops.at[i] < bound; ++i) {
    const char* at = stops.at[i];
    // A stop byte mostly begins its line; a line is handed on once.
    const char* line = at == walk.begin || at[-1] == '\n' ? at : line_start(walk, at);
    if (line == place.last_line) continue;
    if (!walk.stop_lines.take(line)) return line;
    place.last_line = line;
  }
  std::size_t kept = 0;
  for (; i < stops.count; ++i) stops.at[kept++] = stops.at[i];
  stops.count = kept;
  return nullptr;
}

LineWalk stop_walk(const Place& place, const char* line) {
  auto back = static_cast<std::size_t>(place.chunk - line);
  return walk_result(line, place.sum - formats::cheksum_of(line, back),
                     place.lines - line_feeds(line, back), false);
}

LineWalk finish_walk(const Walk& walk, Place place, Stops& stops) {
  if (const char* line = hand_on(walk, place, stops, place.chunk - place.open)) {
    return stop_walk(place, line);
  }
  // Back to the start of the line in progress, whose stop bytes are noted
  // again below.
  const char* in_progress = place.chunk - place.open;
  place.sum -= formats::cheksum_of(in_progress, place.open);
  place.chunk = in_progress;
  place.open = 0;
  stops.count = 0;
  while (true) {
    const auto left_in_run = static_cast<std::size_t>(walk.limit - place.chunk);
    const char* until = place.chunk + std::min<std::size_t>(left_in_run, 64 * kSegmentChunks);
    bool halted = false;
    while (place.chunk < walk.limit && place.chunk < until) {
      std::size_t left =
          walk.limit - place.chunk < 64 ? static_cast<std::size_t>(walk.limit - place.chunk) : 64;
      std::uint64_t feeds = 0, stop_bits = 0, zeros = 0;
      for (std::size_t i = 0; i < left; ++i) {
        feeds |= static_cast<std::uint64_t>(place.chunk[i] == '\n') << i;
        stop_bits |= static_cast<std::uint64_t>(place.chunk[i] == walk.stop) << i;
        zeros |= static_cast<std::uint64_t>(place.chunk[i] == '\0') << i;
      }
      // Only the bytes before a zero byte: the lines that end before it are
      // taken, and the walk stops at the line that holds it.
      if (zeros != 0) {
        left = static_cast<std::size_t>(trailing_zeros(zeros));
        const std::uint64_t before = (std::uint64_t{1} << left) - 1;
        feeds &= before;
        stop_bits &= before;
        halted = true;
      }
      // The line that ends at the first line feed, or the line in progress
      // as far as the run goes.
      std::uint64_t first = feeds != 0 ? first_line_bytes(place.open, feeds) : place.open + left;
      if (first > walk.max_line) {
        halted = true;
        break;
      }
      place.sum += formats::cheksum_of(place.chunk, left);
      place.lines += count_bits(feeds);
      place.open = feeds != 0 ? left - 64 + leading_zeros(feeds) : place.open + left;
      stops.count += note_stops(stops.at + stops.count, place.chunk, stop_bits);
      place.chunk += left;
      if (halted) break;
    }
    bool at_end = !halted && place.chunk == walk.limit;
    // At the end of the run the last line, without line feed, is whole.
    const char* bound = at_end ? walk.limit : place.chunk - place.open;
    if (const char* line = hand_on(walk, place, stops, bound)) return stop_walk(place, line);
    if (halted) return stop_walk(place, place.chunk - place.open);
    if (at_end) break;
  }
  // A last line without line feed is a line like any other.
  if (place.open != 0) ++place.lines;
  return walk_result(walk.limit, place.sum, place.lines, true);
}

}  // namespace okapix::walk_parts
