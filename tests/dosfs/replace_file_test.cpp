// Output that appears complete or not at all.
#include "dosfs/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace dosfs {
namespace {

using testing_support::TempDataDir;

// Checks that output written through ReplaceFile takes the target's place only at commit(), with
// the older content readable until then. The tests open a FileSystem on a temporary data directory
// and follow the path create(), a write to file(), commit(), or stop or fail somewhere along it.
// Where the directory is listed as well as read, a temporary left behind fails the test too. The
// failure tests arm the FileSystem's fault gate, which counts operations from 1, so they depend on
// the exact order of steps inside create() and commit().
TEST(ReplaceFileTest, CommitReplacesTheTargetUnderItsOwnSpelling) {
  TempDataDir dir;
  dir.write("personal/OLD.FAT", "old");
  FileSystem fs(dir.path());
  ReplaceFile out;
  ASSERT_EQ(out.create(fs, "PERSONAL\\old.fat").error_number(), 0);
  ASSERT_TRUE(out.file().write("new").ok());
  EXPECT_EQ(dir.read("personal/OLD.FAT"), "old");  // not before the commit
  ASSERT_EQ(out.commit().error_number(), 0);
  // One entry only: a commit under the spelling asked for would have left old.fat beside OLD.FAT
  // on a file system that tells letter case apart.
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"personal", "personal/OLD.FAT"}));
  EXPECT_EQ(dir.read("personal/OLD.FAT"), "new");
}

TEST(ReplaceFileTest, AnUncommittedFileLeavesNothingBehind) {
  TempDataDir dir;
  dir.write("personal/x.bin", "old");
  FileSystem fs(dir.path());
  {
    // The inner block ends this object's life before the directory is listed, as the temporary
    // goes when an uncommitted ReplaceFile is destroyed.
    ReplaceFile out;
    ASSERT_EQ(out.create(fs, "personal\\x.bin").error_number(), 0);
    ASSERT_TRUE(out.file().write("partial").ok());
  }
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"personal", "personal/x.bin"}));
  EXPECT_EQ(dir.read("personal/x.bin"), "old");
}

TEST(ReplaceFileTest, AFailedCreateLeavesNothingBehind) {
  // A create is the look at the target, the creation of the temporary and
  // its lock: each passes the gate, and a failure of each, once or from
  // then on, says which step failed and leaves the older file alone.
  struct Case {
    const char* step;
    std::uint64_t operation;
    Op op;
  };
  const Case cases[] = {
      {"identify", 1, Op::kIdentify}, {"open", 2, Op::kOpen}, {"lock", 3, Op::kLock}};
  for (bool persistent : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.step << (persistent ? " and on" : " once"));
      TempDataDir dir;
      dir.write("personal/x.bin", "old");
      FileSystem fs(dir.path());
      // The FileSystem is new, so its count starts at zero and the operation numbers of the table
      // hold as they stand.
      fs.faults().arm(c.operation, EIO, persistent);
      ReplaceFile out;
      const Status status = out.create(fs, "personal\\x.bin");
      EXPECT_EQ(status.error_number(), EIO);
      EXPECT_EQ(status.operation(), c.op);
      EXPECT_EQ(op_name(status.operation()), c.step);
      // With persistent set, gated operations after the failed step fail as well, and still no
      // temporary may stay.
      EXPECT_EQ(dir.list(), (std::vector<std::string>{"personal", "personal/x.bin"}));
      EXPECT_EQ(dir.read("personal/x.bin"), "old");
    }
  }
  TempDataDir dir;
  FileSystem fs(dir.path());
  dir.make_dir("personal");
  ReplaceFile out;
  ASSERT_TRUE(out.create(fs, "personal\\x.bin").ok());
  // A create without faults passes exactly three operations, one for each row above; a step added
  // to create() breaks this and calls for a new row.
  EXPECT_EQ(fs.faults().count(), std::size(cases));
}

TEST(ReplaceFileTest, AFailedCommitKeepsTheOlderFile) {
  // A commit is the permission bits, sync, close, rename: a failure of any
  // of them (and of the removal of the temporary after it) leaves the older
  // file and nothing else. The failure says which step failed, on the
  // temporary.
  struct Case {
    const char* step;
    std::uint64_t operation;  // counted from the first of the commit
    Op op;
  };
  // The change of the permission bits is reported as a write, hence the name of the first step.
  for (const Case& c : {Case{"write", 1, Op::kWrite}, Case{"sync", 2, Op::kSync},
                        Case{"close", 3, Op::kClose}, Case{"rename", 4, Op::kRename}}) {
    SCOPED_TRACE(c.step);
    TempDataDir dir;
    dir.write("personal/x.bin", "old");
    FileSystem fs(dir.path());
    ReplaceFile out;
    ASSERT_EQ(out.create(fs, "personal\\x.bin").error_number(), 0);
    ASSERT_TRUE(out.file().write("new").ok());
    // The count already includes the create and the write, so the step is added to it: at a count
    // of 4, the rename would be armed as operation 8. Arming before the write would hit the wrong
    // step.
    fs.faults().arm(fs.faults().count() + c.operation, EIO, true);
    const Status status = out.commit();
    EXPECT_EQ(status.error_number(), EIO);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.operation(), c.op);
    EXPECT_EQ(op_name(status.operation()), c.step);
    // The temporary is named after the target, with a leading dot and a suffix, so only the start
    // of its name can be compared.
    EXPECT_TRUE(status.path().filename().string().starts_with(".x.bin.tmp-")) << status.path();
    EXPECT_EQ(status.text(), std::strerror(EIO));
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"personal", "personal/x.bin"}));
    EXPECT_EQ(dir.read("personal/x.bin"), "old");
  }
}

TEST(ReplaceFileTest, TheReplacedFileKeepsItsPermissionBits) {
  namespace fs = std::filesystem;
  // The mask can be read only by setting it, so it is set to any value and put back at once. With
  // a mask of 022 the new file is expected to get 0644.
  const mode_t mask = umask(022);
  umask(mask);
  struct Case {
    const char* name;
    bool exists;
    fs::perms before;
    fs::perms after;
  };
  const Case cases[] = {
      {"kept", true, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read,
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read},
      {"executable kept", true, fs::perms::owner_all, fs::perms::owner_all},
      {"new file", false, fs::perms::none, static_cast<fs::perms>(0666 & ~mask)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDataDir dir;
    dir.make_dir("personal");
    if (c.exists) {
      dir.write("personal/x.fat", "old");
      // Set after the write, since the bits to be kept must differ from those the file was created
      // with.
      fs::permissions(dir.path() / "personal/x.fat", c.before);
    }
    // Not called fs as elsewhere, because that name is the std::filesystem alias in this test.
    FileSystem files(dir.path());
    ReplaceFile out;
    ASSERT_EQ(out.create(files, "personal\\x.fat").error_number(), 0);
    ASSERT_TRUE(out.file().write("new").ok());
    ASSERT_EQ(out.commit().error_number(), 0);
    EXPECT_EQ(fs::status(dir.path() / "personal/x.fat").permissions(), c.after);
  }
}

TEST(ReplaceFileTest, ALinkIsReplacedWhereItPoints) {
  TempDataDir dir;
  dir.write("elsewhere/x.fat", "old");
  dir.make_dir("personal");
  // The link's text is relative to the link's own folder, so from personal it leads to
  // elsewhere/x.fat.
  std::filesystem::create_symlink("../elsewhere/x.fat", dir.path() / "personal/x.fat");
  FileSystem fs(dir.path());
  ReplaceFile out;
  ASSERT_EQ(out.create(fs, "personal\\x.fat").error_number(), 0);
  ASSERT_TRUE(out.file().write("new").ok());
  ASSERT_EQ(out.commit().error_number(), 0);
  // Looks at the link itself, not at its target: a rename over the link's name would have put a
  // regular file there.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "personal/x.fat"));
  EXPECT_EQ(dir.read("elsewhere/x.fat"), "new");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"elsewhere", "elsewhere/x.fat", "personal",
                                                  "personal/x.fat"}));
}

TEST(ReplaceFileTest, MissingDirectoryIsReported) {
  TempDataDir dir;
  FileSystem fs(dir.path());
  ReplaceFile out;
  EXPECT_EQ(out.create(fs, "personal\\x.fat").error_number(), ENOENT);
  // After a failed create there is no open file to commit, and commit() says so with EBADF.
  EXPECT_EQ(out.commit().error_number(), EBADF);
}

}  // namespace
}  // namespace dosfs
