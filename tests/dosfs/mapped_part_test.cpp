// Parts of files mapped for reading: the bytes where the file has them,
// every window through the gate, windows given back, and a file cut short
// under its mapping read as zero bytes and said so, with no signal.
#include "dosfs/mapped_part.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "dosfs/file.h"
#include "test_support.h"

namespace dosfs {
namespace {

using testing_support::TempDataDir;

std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i * 7 % 26);
  return bytes;
}

TEST(MappedPart, GivesTheFilesBytesFromAnyOffset) {
  TempDataDir dir;
  const std::string bytes = pattern(300000);
  dir.write("big.per", bytes);
  FileSystem fs(dir.path());
  File file = fs.open("BIG.PER", OpenMode::kRead);
  ASSERT_TRUE(file.is_open());
  // Offsets on no page boundary, and the end of the file.
  for (auto [begin, end] : {std::pair<std::int64_t, std::int64_t>{0, 300000},
                            {1, 4097},
                            {4095, 8193},
                            {123457, 300000}}) {
    MappedPart part;
    ASSERT_TRUE(file.map(begin, end, part).ok()) << begin;
    ASSERT_TRUE(part.mapped());
    for (std::int64_t at = begin; at < end; at += 1000) {
      const auto size = static_cast<std::size_t>(std::min<std::int64_t>(1000, end - at));
      ASSERT_TRUE(part.take_window(at, size).ok());
      ASSERT_EQ(std::string(part.at(at), size), bytes.substr(static_cast<std::size_t>(at), size))
          << at;
      part.release_before(at);
    }
    EXPECT_FALSE(part.cut_short());
  }
}

TEST(MappedPart, TheMapAndEveryWindowPassTheGate) {
  TempDataDir dir;
  dir.write("big.per", pattern(100000));
  FileSystem fs(dir.path());
  File file = fs.open("big.per", OpenMode::kRead);
  ASSERT_TRUE(file.is_open());
  fs.faults().reset_count();
  MappedPart part;
  ASSERT_TRUE(file.map(0, 100000, part).ok());
  ASSERT_TRUE(part.take_window(0, 50000).ok());
  ASSERT_TRUE(part.take_window(50000, 50000).ok());
  EXPECT_EQ(fs.faults().count(), 3u);

  fs.faults().reset_count();
  fs.faults().arm(2, EIO, false);
  ASSERT_TRUE(file.map(0, 100000, part).ok());
  const Status failed = part.take_window(0, 50000);
  EXPECT_EQ(failed.error_number(), EIO);
  EXPECT_EQ(failed.operation(), Op::kMap);
  EXPECT_TRUE(part.take_window(0, 50000).ok());

  fs.faults().reset_count();
  fs.faults().arm(1, ENOSPC, false);
  EXPECT_EQ(file.map(0, 100000, part).error_number(), ENOSPC);
  EXPECT_FALSE(part.mapped());
}

// The file loses its second half while a part of it is mapped: the bytes it
// still has read as they are, the rest as zero bytes, and the part says it
// was cut short; the process goes on.
TEST(MappedPart, AFileCutShortReadsZeroBytesAndSaysSo) {
  TempDataDir dir;
  const std::size_t size = 1 << 20;
  const std::string bytes = pattern(size);
  dir.write("big.per", bytes);
  FileSystem fs(dir.path());
  File file = fs.open("big.per", OpenMode::kRead);
  ASSERT_TRUE(file.is_open());
  MappedPart part;
  ASSERT_TRUE(file.map(4096, static_cast<std::int64_t>(size), part).ok());
  ASSERT_TRUE(part.take_window(4096, size - 4096).ok());
  EXPECT_EQ(part.at(4096)[0], bytes[4096]);
  std::filesystem::resize_file(dir.path() / "big.per", size / 2);

  std::size_t zeros = 0;
  for (std::size_t at = 4096; at < size; ++at) {
    const char byte = part.at(static_cast<std::int64_t>(at))[0];
    if (at < size / 2) {
      ASSERT_EQ(byte, bytes[at]) << at;
    } else {
      zeros += byte == '\0' ? 1 : 0;
    }
  }
  EXPECT_EQ(zeros, size / 2);
  EXPECT_TRUE(part.cut_short());

  // Another part of the same file, mapped after the cut, starts afresh.
  MappedPart later;
  ASSERT_TRUE(file.map(0, static_cast<std::int64_t>(size / 2), later).ok());
  ASSERT_TRUE(later.take_window(0, size / 2).ok());
  EXPECT_EQ(later.at(100)[0], bytes[100]);
  EXPECT_FALSE(later.cut_short());
}

}  // namespace
}  // namespace dosfs
