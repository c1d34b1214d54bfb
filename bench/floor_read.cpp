// bench_floor_read [WAY] THREADS FILE: the floor that indexing is timed
// against: every byte of FILE read and its line feeds counted, nothing more,
// as fast as that can be done honestly, over THREADS threads, each taking an
// equal share of the file (the first on a page boundary), in one of three
// ways:
//
//   pread    (the default) each thread reads its share with pread() into one
//            block of 256 KiB that it keeps, page-aligned (the kernel copies
//            into such a block several times faster than into one out of step
//            with the page cache's pages), as OKAPIX's threads read;
//   map      the file is one mapping, each thread walks its share of it;
//   windows  the same mapping, walked by each thread 512 KiB at a time, each
//            window given back (MADV_DONTNEED) once walked, as OKAPIX walks a
//            mapped file: in a process of several threads each window given
//            back interrupts the other processors the process runs on.
//
// Each thread but the first begins on a processor of its own (the next ones
// of the affinity mask), then runs free on the whole mask, as OKAPIX's do.
// The line feeds are counted 32 bytes at a time with AVX2 where the processor
// has it, else 16 with SSE2; the count is printed (it is what `wc -l` says),
// so that no byte goes unread.
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kBlock = std::size_t{256} << 10;
constexpr std::size_t kWindow = std::size_t{512} << 10;
constexpr std::size_t kPage = 4096;

std::uint64_t plain_lines(const unsigned char* data, std::size_t size) {
  std::uint64_t lines = 0;
  for (std::size_t i = 0; i < size; ++i) lines += data[i] == '\n' ? 1 : 0;
  return lines;
}

#if defined(__x86_64__)
__attribute__((target("avx2,popcnt"))) std::uint64_t avx2_lines(const unsigned char* data,
                                                                std::size_t size) {
  const __m256i feed = _mm256_set1_epi8('\n');
  std::uint64_t lines = 0;
  std::size_t i = 0;
  for (; i + 64 <= size; i += 64) {
    __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
    __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + 32));
    auto low_bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, feed)));
    auto high_bits =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, feed)));
    lines += static_cast<std::uint64_t>(
        _mm_popcnt_u64(low_bits | static_cast<std::uint64_t>(high_bits) << 32));
  }
  return lines + plain_lines(data + i, size - i);
}

std::uint64_t sse2_lines(const unsigned char* data, std::size_t size) {
  const __m128i feed = _mm_set1_epi8('\n');
  std::uint64_t lines = 0;
  std::size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    lines += static_cast<std::uint64_t>(
        __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feed)))));
  }
  return lines + plain_lines(data + i, size - i);
}
#endif

std::uint64_t lines_of(const unsigned char* data, std::size_t size) {
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return avx2 ? avx2_lines(data, size) : sse2_lines(data, size);
#else
  return plain_lines(data, size);
#endif
}

enum class Way { kPread, kMap, kWindows };

struct Share {
  Way way = Way::kPread;
  int fd = -1;
  const unsigned char* mapping = nullptr;
  off_t begin = 0;
  off_t end = 0;
  std::uint64_t lines = 0;
  cpu_set_t whole{};  // the process's mask, which a placed thread takes again
};

struct FreeBlock {
  void operator()(unsigned char* block) const { std::free(block); }
};

void count_share(Share& share) {
  const auto size = static_cast<std::size_t>(share.end - share.begin);
  if (share.way == Way::kMap) {
    share.lines = lines_of(share.mapping + share.begin, size);
    return;
  }
  if (share.way == Way::kWindows) {
    for (off_t at = share.begin; at < share.end;) {
      const auto window = static_cast<std::size_t>(std::min<off_t>(kWindow, share.end - at));
      share.lines += lines_of(share.mapping + at, window);
      // The share begins and its windows end on page boundaries but for the
      // last: only whole pages are given back.
      const off_t from = at / static_cast<off_t>(kPage) * static_cast<off_t>(kPage);
      madvise(const_cast<unsigned char*>(share.mapping) + from,
              static_cast<std::size_t>(at + static_cast<off_t>(window) - from) / kPage * kPage,
              MADV_DONTNEED);
      at += static_cast<off_t>(window);
    }
    return;
  }
  std::unique_ptr<unsigned char, FreeBlock> block(
      static_cast<unsigned char*>(std::aligned_alloc(kPage, kBlock)));
  for (off_t at = share.begin; at < share.end;) {
    auto want =
        static_cast<std::size_t>(std::min<off_t>(static_cast<off_t>(kBlock), share.end - at));
    ssize_t got = pread(share.fd, block.get(), want, at);
    if (got <= 0) break;
    share.lines += lines_of(block.get(), static_cast<std::size_t>(got));
    at += got;
  }
}

extern "C" void* run_share(void* argument) {
  Share& share = *static_cast<Share*>(argument);
  sched_setaffinity(0, sizeof share.whole, &share.whole);
  count_share(share);
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  Way way = Way::kPread;
  int first = 1;
  if (argc == 4) {
    const std::string_view name = argv[1];
    if (name == "pread") {
      way = Way::kPread;
    } else if (name == "map") {
      way = Way::kMap;
    } else if (name == "windows") {
      way = Way::kWindows;
    } else {
      argc = 0;
    }
    first = 2;
  }
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: bench_floor_read [pread|map|windows] THREADS FILE\n");
    return 2;
  }
  const int threads = std::max(1, std::atoi(argv[first]));
  const char* path = argv[first + 1];
  int fd = open(path, O_RDONLY);
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0) {
    std::perror(path);
    return 1;
  }
  const off_t size = status.st_size;
  const unsigned char* mapping = nullptr;
  if (way != Way::kPread && size > 0) {
    void* mapped = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
      std::perror(path);
      return 1;
    }
    madvise(mapped, static_cast<std::size_t>(size), MADV_SEQUENTIAL);
    mapping = static_cast<const unsigned char*>(mapped);
  }

  cpu_set_t whole;
  CPU_ZERO(&whole);
  sched_getaffinity(0, sizeof whole, &whole);
  // The processors of the mask from the one this thread runs on.
  std::vector<int> processors;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &whole)) processors.push_back(cpu);
  }
  const auto here = std::find(processors.begin(), processors.end(), sched_getcpu());
  if (here != processors.end()) std::rotate(processors.begin(), here, processors.end());

  std::vector<Share> shares(static_cast<std::size_t>(threads));
  for (int t = 0; t < threads; ++t) {
    Share& share = shares[static_cast<std::size_t>(t)];
    share.way = way;
    share.fd = fd;
    share.mapping = mapping;
    share.whole = whole;
    share.begin = size * t / threads / static_cast<off_t>(kPage) * static_cast<off_t>(kPage);
    share.end = t + 1 == threads ? size
                                 : size * (t + 1) / threads / static_cast<off_t>(kPage) *
                                       static_cast<off_t>(kPage);
  }
  std::vector<pthread_t> helpers;
  for (int t = 1; t < threads; ++t) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    cpu_set_t place;
    CPU_ZERO(&place);
    if (!processors.empty()) {
      CPU_SET(processors[static_cast<std::size_t>(t) % processors.size()], &place);
      pthread_attr_setaffinity_np(&attributes, sizeof place, &place);
    }
    pthread_t helper;
    if (pthread_create(&helper, &attributes, run_share, &shares[static_cast<std::size_t>(t)]) !=
        0) {
      std::fprintf(stderr, "bench_floor_read: no thread\n");
      return 1;
    }
    pthread_attr_destroy(&attributes);
    helpers.push_back(helper);
  }
  count_share(shares[0]);
  for (pthread_t helper : helpers) pthread_join(helper, nullptr);
  std::uint64_t lines = 0;
  for (const Share& share : shares) lines += share.lines;
  if (mapping != nullptr)
    munmap(const_cast<unsigned char*>(mapping), static_cast<std::size_t>(size));
  close(fd);
  std::printf("%llu\n", static_cast<unsigned long long>(lines));
  return 0;
}
