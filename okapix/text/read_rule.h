// The rule of one of OKAPIX's line reads, as the DOS program's C library
// read lines.
//
// One read takes the bytes up to and including the next line feed, but at
// most max_bytes of them; the rest of a longer line is taken by the next read
// as a line of its own. The last line may lack its line feed. A zero byte
// ends what the program's tests see of a line (its visible bytes), while the
// read itself still runs to the line feed.
//
// The reading layer (okapix/read/) hands out runs of whole reads, which are
// cut into reads one at a time by the functions here or in batches
// (okapix/read/read_cutter.h); the personal-file scan also walks many of them
// at once (okapix/read/line_walk.h).
#pragma once

#include <cstddef>
#include <cstring>

namespace okapix {

// Size of the read that starts at data, when available bytes are left in the
// file from there: up to and including the first line feed among the first
// max_bytes, else max_bytes, or all that is left if that is less.
inline std::size_t read_size(const char* data, std::size_t available, std::size_t max_bytes) {
  std::size_t limit = available < max_bytes ? available : max_bytes;
  const void* lf = std::memchr(data, '\n', limit);
  return lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : limit;
}

// A read's size, as read_size() gives it, and its visible bytes: those
// before its first zero byte.
struct ReadExtent {
  std::size_t size;
  std::size_t visible;
};

// The extent of the read that starts at data, where limit bytes may be read
// (limit > 0): that is, at most max_bytes and what is left. Sixteen bytes at
// a time where SSE2 is there (for short lines this measured faster than two
// memchr() calls), and the bytes after the last whole sixteen one by one.
ReadExtent measure_read(const char* data, std::size_t limit);

// The same extent, found one byte after the other over the whole read: the
// plain way, which measure_read() is held to in tests, and which measures
// the whole read where there is no SSE2.
ReadExtent measure_read_plain(const char* data, std::size_t limit);

}  // namespace okapix
