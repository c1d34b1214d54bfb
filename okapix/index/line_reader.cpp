#include "okapix/index/line_reader.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define OKAPIX_AVX2_KERNELS 1
// Every processor with AVX2 has BMI1, LZCNT and POPCNT too; has_avx2()
// checks for all of them.
#define OKAPIX_TARGET_AVX2 __attribute__((target("avx2,bmi,lzcnt,popcnt")))
#endif

namespace okapix {
namespace {

// ---- The parts of a walk that both instruction sets share: the plain
// code for the rare chunks, the end of a run, and processors without SSE2.

std::uint64_t trailing_zeros(std::uint64_t x) {
  return x != 0 ? static_cast<std::uint64_t>(__builtin_ctzll(x)) : 64;
}
std::uint64_t leading_zeros(std::uint64_t x) {
  return x != 0 ? static_cast<std::uint64_t>(__builtin_clzll(x)) : 64;
}
std::int64_t count_bits(std::uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ull);
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<std::int64_t>((x * 0x0101010101010101ull) >> 56);
}
std::uint64_t below(std::uint64_t bits) { return (std::uint64_t{1} << bits) - 1; }  // bits < 64

// The sum of bytes as signed 8-bit values is kept as the sum of the bytes
// with their top bit flipped, taken as unsigned values, less 128 for each.
std::uint64_t flipped_sum(const char* data, std::size_t size) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < size; ++i) sum += static_cast<unsigned char>(data[i] ^ 0x80);
  return sum;
}

// The fixed data of a walk, and where it stands between chunks: it goes 64
// bytes (a chunk) at a time. A line that lies within a chunk is shorter than
// 64 bytes, so only the one that ends at a chunk's first line feed needs
// measuring, from the last line feed before the chunk.
struct Walk {
  const char* begin;
  const char* limit;
  std::uint64_t max_line;
  char stop;
  StopLines& stop_lines;
};

struct Place {
  const char* chunk;        // the next chunk
  std::uint64_t open;       // bytes after the last line feed before it
  std::uint64_t flipped;    // flipped sum of the bytes before it
  std::int64_t lines;       // line feeds before it
  const char* taken_until;  // end of the last line taken by stop_lines
};

LineWalk walk_result(const Walk& walk, const char* end, std::uint64_t flipped, std::int64_t lines,
                     bool finished) {
  auto bytes = static_cast<std::uint64_t>(end - walk.begin);
  return LineWalk{end, static_cast<std::uint32_t>(flipped - 128 * bytes), lines, finished};
}

// The walk stops at line, a line start before place.chunk (no line feed
// between them) or in it, whose line feeds are given.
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

// A chunk that holds a stop byte or a zero byte, given their masks (bit i
// for byte i): hands its stop lines on, in order, after checking the line
// that ends at its first line feed where that comes first. Returns the line
// at which the walk stops, or nullptr to go on.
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

// The chunks from place on, in plain code: the last, partial chunk of a run
// (or all of them where there is no SSE2), and then the end of the run.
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

// ---- The vector loops over the whole chunks of a run.

// The hot loops keep where they stand in local variables, and make a Place
// of them only for the rare chunks and the end.
LineWalk walk_base(const Walk& walk) {
  const char* chunk = walk.begin;
  std::uint64_t open = 0;
  std::int64_t lines = 0;
  const char* taken_until = walk.begin;
  std::uint64_t flipped = 0;
#if defined(__SSE2__)
  const char* const limit = walk.limit;
  const std::uint64_t max_line = walk.max_line;
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i stop = _mm_set1_epi8(walk.stop);
  const __m128i zero = _mm_setzero_si128();
  const __m128i top_bit = _mm_set1_epi8(static_cast<char>(0x80));
  __m128i sums = zero;
  auto add_up = [](__m128i v) {
    alignas(16) std::uint64_t halves[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(halves), v);
    return halves[0] + halves[1];
  };
  while (limit - chunk >= 64) {
    __m128i bytes[4];
    std::uint64_t feeds = 0;
    __m128i special = zero;
    __m128i lowest = _mm_set1_epi8(static_cast<char>(0xFF));
    for (int i = 0; i < 4; ++i) {
      bytes[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + 16 * i));
      auto bits =
          static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes[i], line_feed)));
      feeds |= static_cast<std::uint64_t>(bits) << (16 * i);
      special = _mm_or_si128(special, _mm_cmpeq_epi8(bytes[i], stop));
      lowest = _mm_min_epu8(lowest, bytes[i]);
    }
    special = _mm_or_si128(special, _mm_cmpeq_epi8(lowest, zero));
    if (_mm_movemask_epi8(special) != 0) {
      std::uint64_t stops = 0, zeros = 0;
      for (int i = 0; i < 4; ++i) {
        auto s = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes[i], stop)));
        auto z = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes[i], zero)));
        stops |= static_cast<std::uint64_t>(s) << (16 * i);
        zeros |= static_cast<std::uint64_t>(z) << (16 * i);
      }
      Place place{chunk, open, add_up(sums), lines, taken_until};
      if (const char* line = special_chunk(walk, place, feeds, stops, zeros)) {
        return stop_walk(walk, place, feeds, line);
      }
      taken_until = place.taken_until;
    }
    if (feeds != 0 && open + trailing_zeros(feeds) >= max_line) {
      return stop_walk(walk, Place{chunk, open, add_up(sums), lines, taken_until}, feeds,
                       chunk - open);
    }
    for (int i = 0; i < 4; ++i) {
      sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_xor_si128(bytes[i], top_bit), zero));
    }
    lines += count_bits(feeds);
    open = leading_zeros(feeds) + (feeds == 0 ? open : 0);
    chunk += 64;
  }
  flipped = add_up(sums);
#endif
  return finish_walk(walk, Place{chunk, open, flipped, lines, taken_until});
}

#if OKAPIX_AVX2_KERNELS
// Checked once, on first use.
bool has_avx2() {
  static const bool yes = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    bool lzcnt = __get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx) && (ecx & (1u << 5)) != 0;
    return lzcnt && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("popcnt");
  }();
  return yes;
}

OKAPIX_TARGET_AVX2 std::uint64_t add_up(__m256i v) {
  alignas(32) std::uint64_t quarters[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(quarters), v);
  return quarters[0] + quarters[1] + quarters[2] + quarters[3];
}

OKAPIX_TARGET_AVX2 std::uint64_t mask_of(__m256i low, __m256i high, __m256i byte) {
  auto low_bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, byte)));
  auto high_bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, byte)));
  return low_bits | static_cast<std::uint64_t>(high_bits) << 32;
}

OKAPIX_TARGET_AVX2 LineWalk walk_avx2(const Walk& walk) {
  const char* chunk = walk.begin;
  std::uint64_t open = 0;
  std::int64_t lines = 0;
  const char* taken_until = walk.begin;
  const char* const limit = walk.limit;
  const std::uint64_t max_line = walk.max_line;
  const __m256i line_feed = _mm256_set1_epi8('\n');
  const __m256i stop = _mm256_set1_epi8(walk.stop);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i top_bit = _mm256_set1_epi8(static_cast<char>(0x80));
  __m256i sums = zero;
  // The same steps as walk_base(), on two 32-byte halves.
  while (limit - chunk >= 64) {
    __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk));
    __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk + 32));
    std::uint64_t feeds = mask_of(low, high, line_feed);
    __m256i special = _mm256_or_si256(_mm256_cmpeq_epi8(low, stop), _mm256_cmpeq_epi8(high, stop));
    special = _mm256_or_si256(special, _mm256_cmpeq_epi8(_mm256_min_epu8(low, high), zero));
    if (!_mm256_testz_si256(special, special)) {
      Place place{chunk, open, add_up(sums), lines, taken_until};
      if (const char* line = special_chunk(walk, place, feeds, mask_of(low, high, stop),
                                           mask_of(low, high, zero))) {
        return stop_walk(walk, place, feeds, line);
      }
      taken_until = place.taken_until;
    }
    if (feeds != 0 && open + _tzcnt_u64(feeds) >= max_line) {
      return stop_walk(walk, Place{chunk, open, add_up(sums), lines, taken_until}, feeds,
                       chunk - open);
    }
    __m256i low_sum = _mm256_sad_epu8(_mm256_xor_si256(low, top_bit), zero);
    __m256i high_sum = _mm256_sad_epu8(_mm256_xor_si256(high, top_bit), zero);
    sums = _mm256_add_epi64(sums, _mm256_add_epi64(low_sum, high_sum));
    lines += static_cast<std::int64_t>(_mm_popcnt_u64(feeds));
    open = _lzcnt_u64(feeds) + (feeds == 0 ? open : 0);
    chunk += 64;
  }
  return finish_walk(walk, Place{chunk, open, add_up(sums), lines, taken_until});
}
#endif

}  // namespace

LineWalk walk_lines(const char* begin, const char* limit, std::size_t max_line, char stop,
                    StopLines& stop_lines, WalkInstructions instructions) {
  Walk walk{begin, limit, max_line, stop, stop_lines};
#if OKAPIX_AVX2_KERNELS
  if (instructions == WalkInstructions::kBest && has_avx2()) return walk_avx2(walk);
#else
  (void)instructions;
#endif
  return walk_base(walk);
}

std::size_t read_size(const char* data, std::size_t available, std::size_t max_bytes) {
  std::size_t limit = available < max_bytes ? available : max_bytes;
  const void* lf = std::memchr(data, '\n', limit);
  return lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : limit;
}

LineReader::LineReader(dosfs::File& file, std::size_t max_bytes, std::size_t block_bytes)
    : file_(&file),
      max_bytes_(max_bytes),
      block_bytes_(block_bytes),
      storage_(new char[block_bytes + kAlignment]) {
  auto address = reinterpret_cast<std::uintptr_t>(storage_.get());
  block_ = storage_.get() + (kAlignment - address % kAlignment) % kAlignment;
}

void LineReader::refill() {
  // Keep the unread tail, at the place in the block that keeps every byte as
  // far from a 64-byte boundary as it is in the file. The reads that follow
  // take whole pages of the file, so they begin on a page boundary in the
  // file and on a 64-byte boundary in memory: the operating system copies
  // such reads several times faster than ones whose source and destination
  // are out of step.
  std::size_t tail = end_ - begin_;
  std::int64_t tail_offset = block_offset_ + static_cast<std::int64_t>(begin_);
  auto place = static_cast<std::size_t>(tail_offset % static_cast<std::int64_t>(kAlignment));
  if (begin_ != place) {
    std::memmove(block_ + place, block_ + begin_, tail);
    block_offset_ = tail_offset - static_cast<std::int64_t>(place);
    begin_ = place;
    end_ = place + tail;
  }
  while (!at_end_) {
    std::size_t want = (block_bytes_ - end_) / kPage * kPage;
    if (want == 0) break;
    std::size_t got = file_->read(block_ + end_, want);
    end_ += got;
    if (got < want) {
      at_end_ = true;
      error_ = file_->error();
    }
  }
}

bool LineReader::next(LineRead& line) {
  if (end_ - begin_ < max_bytes_ && !at_end_) refill();
  std::size_t available = end_ - begin_;
  if (available == 0) return false;
  const char* start = block_ + begin_;
  ReadExtent extent = measure_read(start, available < max_bytes_ ? available : max_bytes_);
  line.data = start;
  line.size = extent.size;
  line.visible = extent.visible;
  line.offset = block_offset_ + static_cast<std::int64_t>(begin_);
  begin_ += extent.size;
  return true;
}

bool LineReader::next_run(ReadRun& run) {
  if (!at_end_) refill();
  std::size_t available = end_ - begin_;
  if (available == 0) return false;
  const char* start = block_ + begin_;
  std::size_t size = available;
  if (!at_end_) {
    // A read ends right after every line feed; in a full block without one,
    // every read takes max_bytes.
    std::size_t last_lf = available;
    while (last_lf > 0 && start[last_lf - 1] != '\n') --last_lf;
    size = last_lf > 0 ? last_lf : available / max_bytes_ * max_bytes_;
  }
  run.data = start;
  run.size = size;
  run.offset = block_offset_ + static_cast<std::int64_t>(begin_);
  begin_ += size;
  return true;
}

bool LineReader::rewind() {
  begin_ = end_ = 0;
  block_offset_ = 0;
  at_end_ = false;
  error_ = 0;
  if (!file_->rewind()) {
    error_ = file_->error();
    at_end_ = true;
    return false;
  }
  return true;
}

}  // namespace okapix
