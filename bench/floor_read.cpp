// bench_floor_read THREADS FILE: the floor that indexing is timed against,
// reading every byte of FILE and summing it, nothing more. With one thread
// it reads the file in blocks of 256 KiB with read(); with more, each thread
// reads its own share of the file in such blocks with pread(), as OKAPIX
// does. Prints the sum, so that no byte goes unread.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kBlock = std::size_t{256} << 10;

std::uint64_t sum_of(const unsigned char* data, std::size_t size) {
  std::uint64_t sum = 0;  // a plain loop, which the compiler vectorises
  for (std::size_t i = 0; i < size; ++i) sum += data[i];
  return sum;
}

std::uint64_t sum_share(int fd, off_t begin, off_t end) {
  std::vector<unsigned char> block(kBlock);
  std::uint64_t sum = 0;
  for (off_t at = begin; at < end;) {
    auto want = static_cast<std::size_t>(std::min<off_t>(static_cast<off_t>(kBlock), end - at));
    ssize_t got = pread(fd, block.data(), want, at);
    if (got <= 0) break;
    sum += sum_of(block.data(), static_cast<std::size_t>(got));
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
    std::vector<unsigned char> block(kBlock);
    for (ssize_t got; (got = read(fd, block.data(), kBlock)) > 0;) {
      sum += sum_of(block.data(), static_cast<std::size_t>(got));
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
