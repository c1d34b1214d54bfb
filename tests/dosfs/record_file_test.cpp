// Records added to one file by several writers at once, on real files: each
// writer has its own open file, as two editors started on one data directory
// have.
#include "dosfs/record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "file_size_limit.h"
#include "test_support.h"

namespace dosfs {
namespace {

using testing_support::TempDataDir;

constexpr char kFile[] = "IFILES/cursor.if0";
constexpr char kDosFile[] = "ifiles\\cursor.if0";  // the folder in any letter case

std::string record(char fill) { return std::string(135, fill); }

int append(RecordFile& file, const std::string& bytes) {
  return file.append(bytes.data(), bytes.size()).error_number();
}

TEST(RecordFileTest, TwoWritersKeepEveryRecordOfBoth) {
  for (bool file_existed : {false, true}) {
    SCOPED_TRACE(file_existed ? "first writer empties an older file" : "file created");
    TempDataDir dir;
    dir.make_dir("IFILES");
    if (file_existed) dir.write(kFile, record('o') + record('o'));
    FileSystem fs(dir.path());
    RecordFile first;
    RecordFile second;
    ASSERT_EQ(first.open(fs, kDosFile, /*empty_first=*/true).error_number(), 0);
    ASSERT_EQ(second.open(fs, kDosFile, /*empty_first=*/false).error_number(), 0);
    // The first writer's next record goes behind the second's, not over it
    // at the offset where the first one left off.
    EXPECT_EQ(append(first, record('a')), 0);
    EXPECT_EQ(append(second, record('b')), 0);
    EXPECT_EQ(append(second, record('c')), 0);
    EXPECT_EQ(append(first, record('d')), 0);
    EXPECT_EQ(first.close().error_number(), 0);
    EXPECT_EQ(append(second, record('e')), 0);
    EXPECT_EQ(second.close().error_number(), 0);
    EXPECT_EQ(dir.read(kFile), record('a') + record('b') + record('c') + record('d') + record('e'));
  }
}

TEST(RecordFileTest, AddingKeepsWhatTheFileHeld) {
  TempDataDir dir;
  dir.write(kFile, "seven b");
  FileSystem fs(dir.path());
  RecordFile file;
  ASSERT_EQ(file.open(fs, kDosFile, false).error_number(), 0);
  EXPECT_EQ(append(file, record('a')), 0);
  EXPECT_EQ(file.close().error_number(), 0);
  EXPECT_EQ(dir.read(kFile), "seven b" + record('a'));
}

TEST(RecordFileTest, OpenFailures) {
  TempDataDir dir;
  FileSystem fs(dir.path());
  RecordFile file;
  EXPECT_EQ(file.open(fs, kDosFile, true).error_number(), ENOENT);  // no folder IFILES
  dir.make_dir("IFILES/cursor.if0");
  EXPECT_EQ(file.open(fs, kDosFile, false).error_number(), EISDIR);
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(file.append("x", 1).error_number(), EBADF);
}

// A write that reaches the file size limit lets part of its record in; that
// part goes again, and only it: the records another writer added since this
// one's last write stay.
TEST(RecordFileTest, AFailedWriteCutsBackOnlyItsOwnPartialRecord) {
  TempDataDir dir;
  dir.make_dir("IFILES");
  FileSystem fs(dir.path());
  RecordFile first;
  RecordFile second;
  ASSERT_EQ(first.open(fs, kDosFile, true).error_number(), 0);
  ASSERT_EQ(second.open(fs, kDosFile, false).error_number(), 0);
  ASSERT_EQ(append(first, record('a')), 0);
  ASSERT_EQ(append(second, record('b')), 0);
  ASSERT_EQ(append(second, record('c')), 0);

  int failed = 0;
  {
    testing_support::FileSizeLimit limit(3 * 135 + 50);
    failed = append(first, record('d'));
  }

  EXPECT_EQ(failed, EFBIG);
  EXPECT_EQ(dir.read(kFile), record('a') + record('b') + record('c'));
  // The writer that failed can still add once there is room.
  EXPECT_EQ(append(second, record('e')), 0);
  EXPECT_EQ(dir.read(kFile), record('a') + record('b') + record('c') + record('e'));
}

TEST(RecordFileTest, AFullDiskFailsTheWrite) {
  TempDataDir dir;
  dir.make_dir("IFILES");
  std::filesystem::create_symlink("/dev/full", dir.path() / kFile);
  FileSystem fs(dir.path());
  RecordFile file;
  ASSERT_EQ(file.open(fs, kDosFile, true).error_number(), 0);
  EXPECT_EQ(append(file, record('a')), ENOSPC);
}

// The number of lock requests that wait, blocked, on the file at path: the
// kernel lists them in /proc/locks, marked "->", with the device and inode of
// their file.
int blocked_lock_requests(const std::filesystem::path& path) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) return -1;
  char device_and_inode[64];
  std::snprintf(device_and_inode, sizeof device_and_inode, "%02x:%02x:%llu", major(file.st_dev),
                minor(file.st_dev), static_cast<unsigned long long>(file.st_ino));
  std::ifstream locks("/proc/locks");
  int blocked = 0;
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, arrow, field;
    fields >> number >> arrow;
    if (arrow != "->") continue;
    while (fields >> field) {
      if (field == device_and_inode) ++blocked;
    }
  }
  return blocked;
}

// While another program holds the file's lock, a record waits for it: it
// never lands in the middle of that program's write or cut-back. The writer
// is seen waiting (its lock request blocked in the kernel) before the lock
// is given up.
TEST(RecordFileTest, EachWriteWaitsForTheLock) {
  TempDataDir dir;
  dir.make_dir("IFILES");
  dir.write(kFile, "");
  const std::filesystem::path path = dir.path() / kFile;
  FileSystem fs(dir.path());
  RecordFile file;
  ASSERT_EQ(file.open(fs, kDosFile, false).error_number(), 0);
  int other = ::open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  ASSERT_EQ(blocked_lock_requests(path), 0);
  std::atomic<bool> done = false;
  int result = -1;
  std::thread writer([&] {
    result = append(file, record('a'));
    done = true;
  });
  // Either the writer blocks on the lock, or (wrongly) it is done.
  EXPECT_TRUE(
      testing_support::eventually([&] { return done || blocked_lock_requests(path) == 1; }));
  EXPECT_FALSE(done) << "written without waiting for the lock";
  EXPECT_EQ(std::filesystem::file_size(path), 0u) << "written through the lock";
  ASSERT_EQ(::write(other, "held", 4), 4);
  ::flock(other, LOCK_UN);
  writer.join();
  ::close(other);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(dir.read(kFile), "held" + record('a'));
}

// Emptying an older file and adding one record is open, lock, cut, lock,
// write, close: each passes the gate, and a failure of each keeps the
// records the file held when it came.
TEST(RecordFileTest, OperationsPassTheFaultGate) {
  const std::string older = record('o');
  struct Case {
    std::uint64_t operation;
    Op op;
    std::string left;  // the file afterwards
  };
  const Case cases[] = {
      {1, Op::kOpen, older},       {2, Op::kLock, older}, {3, Op::kTruncate, older},
      {4, Op::kLock, ""},          {5, Op::kWrite, ""},   {6, Op::kClose, record('a')},
      {7, Op::kOpen, record('a')},  // no seventh operation: the fault is not met
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    TempDataDir dir;
    dir.write(kFile, older);
    FileSystem fs(dir.path());
    fs.faults().arm(c.operation, ENOSPC, false);
    RecordFile file;
    Status status = file.open(fs, kDosFile, /*empty_first=*/true);
    if (status.ok()) status = file.append(record('a').data(), 135);
    if (status.ok()) status = file.close();
    const std::uint64_t operations = fs.faults().count();
    EXPECT_EQ(file.close().error_number(), 0);
    EXPECT_EQ(fs.faults().failures(), c.operation <= 6 ? 1u : 0u);
    EXPECT_EQ(status.error_number(), c.operation <= 6 ? ENOSPC : 0);
    if (!status.ok()) {
      EXPECT_EQ(status.operation(), c.op);
    }
    EXPECT_EQ(dir.read(kFile), c.left);
    EXPECT_EQ(operations, std::min<std::uint64_t>(c.operation, 6));
  }
}

}  // namespace
}  // namespace dosfs
