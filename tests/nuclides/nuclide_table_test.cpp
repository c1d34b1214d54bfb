// The nuclide table read from real files: the bundled table whole, lookups,
// where an installed program looks for it, and the messages of a table that
// cannot be read.
#include "nuclides/nuclide_table.h"

#include <gtest/gtest.h>

#include "nuclides/properties.h"
#include "test_support.h"

namespace nuclides {
namespace {

using testing_support::TempDataDir;

const std::filesystem::path kBundled =
    std::filesystem::path(COMPANIONS_SOURCE_DIR) / "tools/data/nuclides.csv";

TEST(NuclideTableTest, TheBundledTableHoldsEveryState) {
  dosfs::FileSystem fs(".");
  LoadedTable loaded = load_table(fs, kBundled);
  ASSERT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.table.states().size(), 5576u);

  const NuclideProperties* u238 = loaded.table.find(92, 146, 0);
  ASSERT_NE(u238, nullptr);
  EXPECT_EQ(half_life_text(*u238), "4.463 Gy");
  EXPECT_EQ(u238->decay, "A");
  EXPECT_EQ(u238->jpi, "0+");
  EXPECT_EQ(u238->abundance, "99.2742");

  const NuclideProperties* ta180m = loaded.table.find(73, 107, 1);
  ASSERT_NE(ta180m, nullptr);
  EXPECT_TRUE(is_stable(*ta180m));
  EXPECT_EQ(ta180m->excitation_kev, "75.3");

  EXPECT_EQ(loaded.table.find(6, 6, 1), nullptr);  // C-12 has no isomer
  EXPECT_EQ(loaded.table.find(0, 0, 0), nullptr);
}

// This test program, like every program of the build, finds the copy of
// the table that the build puts where an install would.
TEST(NuclideTableTest, WithoutAFileTheInstalledOneIsRead) {
  dosfs::FileSystem fs(".");
  LoadedTable loaded = load_table(fs, std::nullopt);
  ASSERT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.path.filename(), "nuclides.csv");
  EXPECT_EQ(loaded.path.parent_path().filename(), "tabulon-companions");
  EXPECT_EQ(testing_support::read_file(loaded.path), testing_support::read_file(kBundled));
}

TEST(NuclideTableTest, AnInstalledProgramLooksInShareThenBesideItself) {
  EXPECT_EQ(installed_table_paths("/usr/bin/okapix-make-chart"),
            (std::vector<std::filesystem::path>{"/usr/share/tabulon-companions/nuclides.csv",
                                                "/usr/bin/nuclides.csv"}));
  EXPECT_EQ(installed_table_paths("/opt/x/build/bin/chartview")[0],
            "/opt/x/build/share/tabulon-companions/nuclides.csv");
  EXPECT_TRUE(installed_table_paths("").empty());
}

TEST(NuclideTableTest, MessagesNameTheFileAndWhatIsWrong) {
  TempDataDir dir;
  dir.write("short.csv", "A,Z,N\n");
  const std::string bundled = testing_support::read_file(kBundled);
  dir.write("empty.csv", bundled.substr(0, bundled.find('\n') + 1));  // the header alone
  dir.make_dir("folder.csv");
  dosfs::FileSystem fs(dir.path());
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"missing.csv", "cannot read the nuclide table missing.csv (No such file or directory)"},
      {"folder.csv", "cannot read the nuclide table folder.csv (Is a directory)"},
      {"short.csv", "short.csv, line 1: the first line is not the header of the nuclide table"},
      {"empty.csv", "empty.csv holds no nuclide"},
  };
  for (const auto& c : cases) {
    LoadedTable loaded = load_table(fs, std::optional<std::filesystem::path>(c.file));
    EXPECT_TRUE(loaded.error.starts_with(c.message)) << loaded.error;
    EXPECT_TRUE(loaded.table.states().empty()) << c.file;
  }
}

}  // namespace
}  // namespace nuclides
