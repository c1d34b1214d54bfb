// bench_floor_read THREADS FILE: the floor that indexing is timed against,
// reading every byte of FILE and summing it, nothing more, as fast as that
// can be done honestly. With one thread it reads the file in blocks of 256
// KiB with read(); with more, each thread reads its own share of the file in
// such blocks with pread(), as OKAPIX does. The blocks are page-aligned (the
// kernel copies into them several times faster than into a buffer out of
// step with the page cache's pages), and the sum adds 32 bytes at a time
// with AVX2 where the processor has it, else 16 with SSE2. Prints the sum,
// so that no byte goes unread.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kBlock = std::size_t{256} << 10;

std::uint64_t plain_sum(const unsigned char* data, std::size_t size) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < size; ++i) sum += data[i];
  return sum;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) std::uint64_t avx2_sum(const unsigned char* data,
                                                       std::size_t size) {
  __m256i sums = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 64 <= size; i += 64) {
    __m256i low = _mm256_load_si256(reinterpret_cast<const __m256i*>(data + i));
    __m256i high = _mm256_load_si256(reinterpret_cast<const __m256i*>(data + i + 32));
    sums = _mm256_add_epi64(sums, _mm256_sad_epu8(low, _mm256_setzero_si256()));
    sums = _mm256_add_epi64(sums, _mm256_sad_epu8(high, _mm256_setzero_si256()));
  }
  alignas(32) std::uint64_t parts[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(parts), sums);
  return parts[0] + parts[1] + parts[2] + parts[3] + plain_sum(data + i, size - i);
}

std::uint64_t sse2_sum(const unsigned char* data, std::size_t size) {
  __m128i sums = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 32 <= size; i += 32) {
    __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(data + i));
    __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(data + i + 16));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(low, _mm_setzero_si128()));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(high, _mm_setzero_si128()));
  }
  alignas(16) std::uint64_t parts[2];
  _mm_store_si128(reinterpret_cast<__m128i*>(parts), sums);
  return parts[0] + parts[1] + plain_sum(data + i, size - i);
}
#endif

// data is page-aligned.
std::uint64_t sum_of(const unsigned char* data, std::size_t size) {
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 ? avx2_sum(data, size) : sse2_sum(data, size);
#else
  return plain_sum(data, size);
#endif
}

constexpr std::size_t kPage = 4096;

struct FreeBlock {
  void operator()(unsigned char* block) const { std::free(block); }
};
using Block = std::unique_ptr<unsigned char, FreeBlock>;

Block page_aligned_block() {
  return Block(static_cast<unsigned char*>(std::aligned_alloc(kPage, kBlock)));
}

std::uint64_t sum_share(int fd, off_t begin, off_t end) {
  Block block = page_aligned_block();
  std::uint64_t sum = 0;
  // Reads that begin on a page of the file, as OKAPIX's do.
  for (off_t at = begin - begin % static_cast<off_t>(kPage); at < end;) {
    auto want = static_cast<std::size_t>(std::min<off_t>(static_cast<off_t>(kBlock), end - at));
    ssize_t got = pread(fd, block.get(), want, at);
    if (got <= 0) break;
    std::size_t skip = at < begin ? static_cast<std::size_t>(begin - at) : 0;
    sum += sum_of(block.get(), static_cast<std::size_t>(got)) - plain_sum(block.get(), skip);
    at += got;
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_floor_read THREADS FILE\n");
    return 2;
  }
  int threads = std::max(1, std::atoi(argv[1]));
  int fd = open(argv[2], O_RDONLY);
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  std::uint64_t sum = 0;
  if (threads == 1) {
    Block block = page_aligned_block();
    for (ssize_t got; (got = read(fd, block.get(), kBlock)) > 0;) {
      sum += sum_of(block.get(), static_cast<std::size_t>(got));
    }
  } else {
    off_t size = status.st_size;
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(threads));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      off_t begin = size * t / threads, end = size * (t + 1) / threads;
      workers.emplace_back(
          [&, t, begin, end] { sums[static_cast<std::size_t>(t)] = sum_share(fd, begin, end); });
    }
    for (std::thread& worker : workers) worker.join();
    for (std::uint64_t s : sums) sum += s;
  }
  close(fd);
  std::printf("%llu\n", static_cast<unsigned long long>(sum));
  return 0;
}
