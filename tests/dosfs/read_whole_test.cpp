// A file read whole: all of it, its size alone where it is larger than
// asked for, or the failure, never a part.
#include "dosfs/read_whole.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "fault_loop.h"
#include "test_support.h"

namespace dosfs {
namespace {

using testing_support::TempDataDir;

TEST(ReadWholeTest, ReadsAFileWholeOrGivesItsSizeAlone) {
  TempDataDir dir;
  const std::string bytes("line\r\n\0\xff tail", 13);
  dir.write("a.bin", bytes);
  dir.write("empty", "");
  FileSystem fs(dir.path());
  struct Case {
    const char* file;
    std::uint64_t most_bytes;
    std::string read;
    std::uint64_t size;
  };
  const Case cases[] = {
      {"a.bin", 13, bytes, 13},                           // just as large as asked for
      {"A.BIN", 1000, bytes, 13}, {"a.bin", 12, "", 13},  // one byte more: not read
      {"a.bin", 0, "", 13},       {"empty", 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << " of at most " << c.most_bytes);
    File file = fs.open(c.file, OpenMode::kRead);
    ASSERT_TRUE(file.is_open());
    const WholeFile whole = read_whole(file, c.most_bytes);
    EXPECT_TRUE(whole.status.ok());
    EXPECT_FALSE(whole.cut_short);
    EXPECT_EQ(whole.size, c.size);
    EXPECT_EQ(whole.bytes, c.read);
  }
  File file = fs.open("a.bin", OpenMode::kRead);
  EXPECT_EQ(read_whole(file).bytes, bytes);  // no limit unless one is given
}

// Every operation of the read failing in turn: the failure with its errno,
// and no bytes, never a part of the file taken for the whole.
TEST(ReadWholeTest, AFailingOperationGivesItsFailureAndNoBytes) {
  TempDataDir dir;
  const std::string bytes(100000, 'x');
  dir.write("big", bytes);
  testing_support::for_each_fault([&](const testing_support::Fault& fault) {
    FileSystem fs(dir.path());
    File file = fs.open("big", OpenMode::kRead);
    EXPECT_TRUE(file.is_open());
    fault.arm(fs.faults());
    const WholeFile whole = read_whole(file);
    if (fs.faults().failures() == 0) {
      EXPECT_TRUE(whole.status.ok());
      EXPECT_EQ(whole.bytes, bytes);
      return false;
    }
    EXPECT_EQ(whole.status.error_number(), fault.error_number);
    EXPECT_FALSE(whole.cut_short);
    EXPECT_EQ(whole.bytes, "");
    return true;
  });
}

}  // namespace
}  // namespace dosfs
