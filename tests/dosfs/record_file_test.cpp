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
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "file_size_limit.h"
#include "guarded_fifo.h"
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
  dir.write(kFile, record('s') + record('t'));
  FileSystem fs(dir.path());
  RecordFile file;
  ASSERT_EQ(file.open(fs, kDosFile, false).error_number(), 0);
  EXPECT_EQ(append(file, record('a')), 0);
  EXPECT_EQ(file.close().error_number(), 0);
  EXPECT_EQ(dir.read(kFile), record('s') + record('t') + record('a'));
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

// Records go to the file that the path names at each write: after the file
// was removed, or another put in its place while the writer runs, the next
// record goes to the file there now, made anew if there is none; none is
// written to a file that is no longer anybody's.
TEST(RecordFileTest, RecordsFollowThePathWhenTheFileIsGoneOrReplaced) {
  struct Case {
    const char* what;
    std::function<void(const TempDataDir&)> meanwhile;
    int error_number;        // of the next record's write
    std::string after;       // the file at the path after it
    std::string moved_away;  // what IFILES/moved holds then, if anything
  };
  const Case cases[] = {
      {"removed", [](const TempDataDir& d) { std::filesystem::remove(d.path() / kFile); }, 0,
       record('b'), ""},
      {"moved away",
       [](const TempDataDir& d) {
         std::filesystem::rename(d.path() / kFile, d.path() / "IFILES/moved");
       },
       0, record('b'), record('a')},
      {"a backup moved into its place",
       [](const TempDataDir& d) {
         d.write("IFILES/backup", record('k'));
         std::filesystem::rename(d.path() / "IFILES/backup", d.path() / kFile);
       },
       0, record('k') + record('b'), ""},
      {"a file of part records moved into its place",
       [](const TempDataDir& d) {
         d.write("IFILES/backup", record('k') + "x");
         std::filesystem::rename(d.path() / "IFILES/backup", d.path() / kFile);
       },
       kNotWholeRecords, record('k') + "x", ""},
      {"a link to another file in its place",
       [](const TempDataDir& d) {
         d.write("IFILES/other", record('k'));
         std::filesystem::remove(d.path() / kFile);
         std::filesystem::create_symlink("other", d.path() / kFile);
       },
       0, record('k') + record('b'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataDir dir;
    dir.make_dir("IFILES");
    FileSystem fs(dir.path());
    RecordFile file;
    ASSERT_EQ(file.open(fs, kDosFile, true).error_number(), 0);
    ASSERT_EQ(append(file, record('a')), 0);
    c.meanwhile(dir);
    EXPECT_EQ(append(file, record('b')), c.error_number);
    EXPECT_EQ(dir.read(kFile), c.after);
    if (!c.moved_away.empty()) {
      EXPECT_EQ(dir.read("IFILES/moved"), c.moved_away);
    }
    // And it goes on writing there.
    if (c.error_number == 0) {
      EXPECT_EQ(append(file, record('c')), 0);
      EXPECT_EQ(dir.read(kFile), c.after + record('c'));
    }
    EXPECT_EQ(file.close().error_number(), 0);
  }
}

// A record added behind part of one would stand off its place, and every
// later one with it.
TEST(RecordFileTest, NoRecordIsAddedBehindPartOfOne) {
  TempDataDir dir;
  dir.write(kFile, record('o'));
  FileSystem fs(dir.path());
  RecordFile file;
  ASSERT_EQ(file.open(fs, kDosFile, false).error_number(), 0);
  ASSERT_EQ(::truncate((dir.path() / kFile).c_str(), 100), 0);  // another program cut it
  EXPECT_EQ(append(file, record('a')), kNotWholeRecords);
  EXPECT_EQ(dir.read(kFile), record('o').substr(0, 100));
}

// A device would swallow the records (/dev/null) or refuse them (/dev/full),
// a pipe keep the editor waiting for a reader: only a regular file opens.
TEST(RecordFileTest, OnlyARegularFileOpens) {
  for (const char* device : {"/dev/null", "/dev/full", "pipe"}) {
    for (bool empty_first : {false, true}) {
      SCOPED_TRACE(device);
      TempDataDir dir;
      dir.make_dir("IFILES");
      std::optional<testing_support::GuardedFifo> fifo;
      if (std::string_view(device) == "pipe") {
        fifo.emplace(dir.path() / kFile);
      } else {
        std::filesystem::create_symlink(device, dir.path() / kFile);
      }
      FileSystem fs(dir.path());
      RecordFile file;
      EXPECT_EQ(file.open(fs, kDosFile, empty_first).error_number(), kNotRegularFile);
      EXPECT_FALSE(file.is_open());
    }
  }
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
  ASSERT_EQ(::write(other, record('h').data(), 135), 135);
  ::flock(other, LOCK_UN);
  writer.join();
  ::close(other);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(dir.read(kFile), record('h') + record('a'));
}

// Emptying an older file and adding one record is open, lock, cut, lock,
// the look whether the path still names the file, the look at its size,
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
      {1, Op::kOpen, older}, {2, Op::kLock, older},        {3, Op::kTruncate, older},
      {4, Op::kLock, ""},    {5, Op::kIdentify, ""},       {6, Op::kIdentify, ""},
      {7, Op::kWrite, ""},   {8, Op::kClose, record('a')}, {9, Op::kOpen, record('a')},  // not met
  };
  constexpr std::uint64_t kOperations = 8;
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
    EXPECT_EQ(fs.faults().failures(), c.operation <= kOperations ? 1u : 0u);
    EXPECT_EQ(status.error_number(), c.operation <= kOperations ? ENOSPC : 0);
    if (!status.ok()) {
      EXPECT_EQ(status.operation(), c.op);
    }
    EXPECT_EQ(dir.read(kFile), c.left);
    EXPECT_EQ(operations, std::min(c.operation, kOperations));
  }
}

}  // namespace
}  // namespace dosfs
