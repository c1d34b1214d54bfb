// Files behind the failable gate.
#include "dosfs/file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "guarded_fifo.h"
#include "test_support.h"

namespace dosfs {
namespace {

using testing_support::TempDataDir;

TEST(FileTest, CountsEveryOperationAndFailsTheArmedOne) {
  TempDataDir dir;
  dir.write("a.txt", "hello");
  FileSystem fs(dir.path());
  File file = fs.open("A.TXT", OpenMode::kRead);
  ASSERT_TRUE(file.is_open());
  char buffer[8];
  EXPECT_EQ(file.read(buffer, sizeof buffer), 5u);
  EXPECT_EQ(file.status().error_number(), 0);  // a short read at the end is no error
  EXPECT_EQ(fs.faults().count(), 2u);

  fs.faults().arm(4, EIO, false);   // operation 4 fails, once
  ASSERT_TRUE(file.rewind().ok());  // operation 3
  EXPECT_EQ(file.read(buffer, 5), 0u);
  EXPECT_EQ(file.status().error_number(), EIO);
  EXPECT_TRUE(file.rewind().ok());
  EXPECT_EQ(file.read(buffer, 5), 5u);
  EXPECT_EQ(fs.faults().failures(), 1u);
}

TEST(FileTest, PersistentFaultsKeepFailing) {
  TempDataDir dir;
  FileSystem fs(dir.path());
  fs.faults().arm(1, ENOSPC, true);
  File failed = fs.open("x", OpenMode::kWrite);
  EXPECT_FALSE(failed.is_open());
  EXPECT_EQ(failed.status().error_number(), ENOSPC);
  EXPECT_FALSE(fs.open("x", OpenMode::kWrite).is_open());
  fs.faults().disarm();
  EXPECT_TRUE(fs.open("x", OpenMode::kWrite).is_open());
}

TEST(FileTest, ReadAtReadsAtItsOffsetApartFromThePosition) {
  TempDataDir dir;
  dir.write("a.txt", "0123456789");
  FileSystem fs(dir.path());
  File file = fs.open("a.txt", OpenMode::kRead);
  ASSERT_TRUE(file.is_open());
  char buffer[16] = {};
  ASSERT_EQ(file.read(buffer, 2), 2u);
  struct Case {
    std::int64_t offset;
    std::size_t size;
    std::string bytes;  // what comes back: fewer only at the end
  };
  for (const Case& c : {Case{6, 3, "678"}, Case{0, 10, "0123456789"}, Case{7, 16, "789"},
                        Case{10, 4, ""}, Case{400, 4, ""}}) {
    SCOPED_TRACE(c.offset);
    const ReadAt got = file.read_at(buffer, c.size, c.offset);
    EXPECT_TRUE(got.status.ok());
    EXPECT_EQ(std::string(buffer, got.size), c.bytes);
  }
  // read() goes on where it was.
  ASSERT_EQ(file.read(buffer, 3), 3u);
  EXPECT_EQ(std::string(buffer, 3), "234");
  EXPECT_EQ(fs.faults().count(), 1u + 1u + 5u + 1u);  // each read_at is one operation

  // A failure comes back with the read; the File keeps no trace of it, as
  // threads share it.
  fs.faults().arm(fs.faults().count() + 1, EIO, false);
  const ReadAt failed = file.read_at(buffer, 4, 0);
  EXPECT_EQ(failed.size, 0u);
  EXPECT_EQ(failed.status.error_number(), EIO);
  EXPECT_EQ(failed.status.operation(), Op::kRead);
  EXPECT_EQ(failed.status.path(), fs.resolve("a.txt"));
  EXPECT_TRUE(file.status().ok());
  EXPECT_EQ(file.read_at(buffer, 4, -1).status.error_number(), EINVAL);
}

// Threads that read one file at once pass one gate: each read is counted,
// none is lost, and each gets its own bytes.
TEST(FileTest, ReadsAtOffsetsFromManyThreadsAreEachCounted) {
  TempDataDir dir;
  std::string bytes;
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>(i * 7 % 251);
  dir.write("big", bytes);
  FileSystem fs(dir.path());
  const File file = fs.open("big", OpenMode::kRead);
  ASSERT_TRUE(file.is_open());
  constexpr int kThreads = 4;
  constexpr int kReads = 5000;
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      char buffer[8];
      for (int i = 0; i < kReads; ++i) {
        const std::int64_t offset = (t * 977 + i * 13) % 4000;
        const ReadAt got = file.read_at(buffer, sizeof buffer, offset);
        if (!got.status.ok() || got.size != sizeof buffer ||
            std::string(buffer, sizeof buffer) !=
                bytes.substr(static_cast<std::size_t>(offset), sizeof buffer)) {
          ++wrong[static_cast<std::size_t>(t)];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
  EXPECT_EQ(fs.faults().count(), 1u + kThreads * kReads);
}

TEST(FileTest, IdentityTellsStatesOfAFileApart) {
  TempDataDir dir;
  dir.write("a", "first");
  dir.write("b", "first");
  FileSystem fs(dir.path());
  File a = fs.open("a", OpenMode::kRead);
  File again = fs.open("a", OpenMode::kRead);
  File b = fs.open("b", OpenMode::kRead);
  const std::optional<FileIdentity> before = a.identity();
  ASSERT_TRUE(before.has_value());
  EXPECT_TRUE(before->regular);
  EXPECT_EQ(before->size, 5);
  EXPECT_EQ(again.identity(), before);  // the same file, opened twice
  const std::optional<FileIdentity> other = b.identity();
  ASSERT_TRUE(other.has_value());
  EXPECT_NE(other->inode, before->inode);
  {
    std::ofstream append(dir.path() / "a", std::ios::app | std::ios::binary);
    append << "+";
  }
  const std::optional<FileIdentity> after = a.identity();
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->size, 6);
  EXPECT_NE(after, before);

  fs.faults().arm(fs.faults().count() + 1, EACCES, false);
  EXPECT_EQ(a.identity(), std::nullopt);
  EXPECT_EQ(a.status().error_number(), EACCES);
  EXPECT_EQ(a.status().operation(), Op::kIdentify);
  EXPECT_EQ(op_name(a.status().operation()), "identify");
}

// Positions and sizes past 4 GiB, where 32 bits (a long on Windows) would
// wrap, in a sparse file: the seek lands there, tell and size say so, and
// the bytes read are the ones there, from the start and from the end.
TEST(FileTest, SeekTellAndSizeReachPastFourGibibytes) {
  constexpr std::int64_t kFar = (std::int64_t{5} << 30) + 7;
  TempDataDir dir;
  dir.write("big", "");
  std::filesystem::resize_file(dir.path() / "big", static_cast<std::uintmax_t>(kFar));
  {
    std::ofstream append(dir.path() / "big", std::ios::app | std::ios::binary);
    append << "end";
  }
  FileSystem fs(dir.path());
  File file = fs.open("big", OpenMode::kUpdate);
  ASSERT_TRUE(file.is_open()) << file.status().text();
  EXPECT_EQ(file.size(), kFar + 3);
  EXPECT_EQ(file.tell(), 0);  // size() goes back where it was
  ASSERT_TRUE(file.seek(kFar).ok());
  EXPECT_EQ(file.tell(), kFar);
  char bytes[4] = {};
  EXPECT_EQ(file.read(bytes, 4), 3u);
  EXPECT_EQ(std::string(bytes, 3), "end");
  ASSERT_TRUE(file.seek(-2, SEEK_END).ok());
  EXPECT_EQ(file.tell(), kFar + 1);
  ASSERT_TRUE(file.seek(-kFar, SEEK_CUR).ok());
  EXPECT_EQ(file.tell(), 1);
  // A write there, read back from the far end.
  ASSERT_TRUE(file.seek(kFar - 1, SEEK_SET).ok());
  ASSERT_TRUE(file.write("E").ok());
  ASSERT_TRUE(file.seek(kFar - 1).ok());
  EXPECT_EQ(file.read(bytes, 4), 4u);
  EXPECT_EQ(std::string(bytes, 4), "Eend");
  EXPECT_TRUE(file.status().ok()) << file.status().text();
}

// Only regular files open for reading or update, after links are followed:
// a pipe would keep the program waiting for a writer, /dev/zero never end.
// They are refused at once, before anything is read or waited for.
TEST(FileTest, OnlyRegularFilesOpenForReading) {
  TempDataDir dir;
  dir.make_dir("personal");
  testing_support::GuardedFifo fifo(dir.path() / "personal/pipe.per");
  std::filesystem::create_symlink("/dev/zero", dir.path() / "personal/zero.per");
  std::filesystem::create_symlink("pipe.per", dir.path() / "personal/to-pipe.per");
  dir.write("personal/plain.per", "text");
  std::filesystem::create_symlink("plain.per", dir.path() / "personal/to-plain.per");
  FileSystem fs(dir.path());
  struct Case {
    const char* path;
    int error_number;
  };
  const Case cases[] = {
      {"personal\\pipe.per", kNotRegularFile},
      {"personal\\zero.per", kNotRegularFile},
      {"personal\\to-pipe.per", kNotRegularFile},
      {"personal\\plain.per", 0},
      {"personal\\to-plain.per", 0},
  };
  for (const Case& c : cases) {
    for (OpenMode mode : {OpenMode::kRead, OpenMode::kUpdate}) {
      SCOPED_TRACE(c.path);
      File file = fs.open(c.path, mode);
      EXPECT_EQ(file.is_open(), c.error_number == 0);
      EXPECT_EQ(file.status().error_number(), c.error_number);
    }
  }
  File device = fs.open_native("/dev/null", OpenMode::kRead);
  EXPECT_EQ(device.status().error_number(), kNotRegularFile);
  EXPECT_EQ(device.status().text(), "Not a regular file");
}

TEST(FileTest, DirectoriesDoNotOpenAsFiles) {
  TempDataDir dir;
  dir.make_dir("personal/x.per");
  FileSystem fs(dir.path());
  File file = fs.open("personal\\x.per", OpenMode::kRead);
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(file.status().error_number(), EISDIR);
  EXPECT_EQ(file.status().operation(), Op::kOpen);
  EXPECT_EQ(file.status().path(), fs.resolve("personal\\x.per"));
}

}  // namespace
}  // namespace dosfs
