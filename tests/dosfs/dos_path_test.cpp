// DOS paths mapped onto a real directory tree.
#include "dosfs/dos_path.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace dosfs {
namespace {

using testing_support::TempDataDir;

TEST(DosPathTest, SplitsOnBothSeparatorsAndDropsEmptyParts) {
  EXPECT_EQ(split_dos_path("personal\\x.per"), (std::vector<std::string>{"personal", "x.per"}));
  EXPECT_EQ(split_dos_path("\\a//b\\\\c\\"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(split_dos_path("").empty());
}

TEST(DosPathTest, FoldsOnlyAsciiLetters) {
  EXPECT_TRUE(equal_ignoring_case("Col2.IF1", "col2.if1"));
  EXPECT_FALSE(equal_ignoring_case("\xC9T\xC9", "\xE9t\xE9"));  // Latin-1 letters differ
  EXPECT_FALSE(equal_ignoring_case("ab", "abc"));
  EXPECT_FALSE(equal_ignoring_case("[", "{"));  // not letters, though 32 apart
}

TEST(DosPathTest, ResolvesEachComponentAgainstTheTree) {
  TempDataDir dir;
  dir.write("personal/CARBON.PER", "");
  dir.write("Refdata/Col2.if1", "");
  dir.write("twins/abc", "");
  dir.write("twins/ABC", "");
  dir.write("twins/Abc", "");
  struct Case {
    const char* dos_path;
    const char* expected;  // relative to the root
  };
  const Case cases[] = {
      {"personal\\CARBON.PER", "personal/CARBON.PER"},  // exact
      {"PERSONAL\\carbon.per", "personal/CARBON.PER"},  // folded
      {"PERSONAL\\carbon.fat", "personal/carbon.fat"},  // new file: as written
      {"refdata\\COL2.IF1", "Refdata/Col2.if1"},
      {"IFILES\\cursor.if0", "IFILES/cursor.if0"},  // missing directory: as written
      {"twins\\aBC", "twins/ABC"},                  // first in byte order
      {"twins\\abc", "twins/abc"},                  // exact wins over order
      {"..\\..\\etc\\passwd", "etc/passwd"},        // never above the root
      {"/personal/./CARBON.PER", "personal/CARBON.PER"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(resolve_dos_path(dir.path(), c.dos_path), dir.path() / c.expected) << c.dos_path;
  }
}

TEST(DosPathTest, UnlistableDirectoriesAndLinkLoopsDoNotThrow) {
  TempDataDir dir;
  dir.write("file", "x");
  std::filesystem::create_symlink("loop", dir.path() / "loop");
  EXPECT_EQ(resolve_dos_path(dir.path(), "FILE\\x"), dir.path() / "file/x");
  EXPECT_EQ(resolve_dos_path(dir.path(), "loop\\x"), dir.path() / "loop/x");
  EXPECT_EQ(resolve_dos_path(dir.path(), "LOOP\\x"), dir.path() / "loop/x");
}

}  // namespace
}  // namespace dosfs
