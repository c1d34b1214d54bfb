// The output of a run: refused where it is one of the inputs, written whole
// or not at all, its messages filled from the program's texts.
#include "frame/run_output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fault_loop.h"
#include "test_support.h"

namespace frame {
namespace {

using testing_support::TempDataDir;

constexpr OutputTexts kTexts = {"{output} would go over {input}", companions::kExitUsage,
                                "cannot write {file}", "stopped: {output} kept",
                                "stopped: nothing changed"};

// The end of the run that f makes, or nullopt when it makes none.
template <typename F>
std::optional<companions::RunEnd> end_of(F&& f) {
  try {
    f();
  } catch (const companions::RunEnd& end) {
    return end;
  }
  return std::nullopt;
}

TEST(RunOutputTest, AnOutputThatIsAnInputIsRefused) {
  TempDataDir dir;
  dir.write("personal/x.per", "entry\n");
  dir.write("personal/y.per", "other\n");
  dir.write("personal/z.per", "more\n");
  std::filesystem::create_symlink("x.per", dir.path() / "personal/link");
  dosfs::FileSystem fs(dir.path());
  struct Case {
    const char* place;  // of the output, below the data directory
    const char* input;  // a DOS path
    bool refused;
  };
  const Case cases[] = {
      {"personal/x.per", "personal\\x.per", true},
      {"personal/x.per", "PERSONAL\\X.PER", true},  // in other letters
      {"personal/link", "personal\\x.per", true},   // through a link
      {"personal/x.per", "personal\\link", true},
      {"personal/y.per", "personal\\x.per", false},
      {"personal/new.fat", "personal\\x.per", false},  // no file yet
      {"personal/x.per", "personal\\none.per", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.place << " over " << c.input);
    RunOutput output(kTexts);
    output.name("OUT\x1b", dir.path() / c.place);
    auto end = end_of([&] {
      output.refuse_writing_over(fs, {named("personal\\z.per"), named(c.input)});
    });
    ASSERT_EQ(end.has_value(), c.refused);
    if (end) {
      EXPECT_EQ(end->message, "OUT\x1b would go over " + std::string(c.input));
      EXPECT_EQ(end->status, companions::kExitUsage);
    }
  }
  // An output not named (the standard output) is the file of no input.
  RunOutput standard_output(kTexts);
  EXPECT_FALSE(
      end_of([&] { standard_output.refuse_writing_over(fs, {named("personal\\x.per")}); }));
}

TEST(RunOutputTest, NamesShowTheirControlCharacters) {
  const Named name = named("personal\\a\x1b[2Jb.per");
  EXPECT_EQ(name.path, "personal\\a\x1b[2Jb.per");
  EXPECT_EQ(name.shown, "personal\\a^[[2Jb.per");
}

// Every operation of the output failing in turn: the output is the new
// bytes, or the run ends with the failure and the older file stays as it
// was; no temporary is left either way.
TEST(RunOutputTest, AnOutputIsWrittenWholeOrTheOlderFileStays) {
  const std::string older = "older bytes";
  const std::string bytes(70000, 'n');
  testing_support::for_each_fault([&](const testing_support::Fault& fault) {
    TempDataDir dir;
    dir.write("personal/x.bin", older);
    dosfs::FileSystem fs(dir.path());
    RunOutput output(kTexts);
    output.name("personal\\x.bin", dir.path() / "personal/x.bin");
    fault.arm(fs.faults());
    auto end = end_of([&] { output.write_whole(fs, bytes); });
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"personal", "personal/x.bin"}));
    if (fs.faults().failures() == 0) {
      EXPECT_FALSE(end.has_value());
      EXPECT_EQ(dir.read("personal/x.bin"), bytes);
      return false;
    }
    if (end) {
      EXPECT_EQ(end->message, "cannot write personal\\x.bin (" +
                                  std::string(std::strerror(fault.error_number)) + ")");
      EXPECT_EQ(end->status, companions::kExitFatal);
      EXPECT_EQ(dir.read("personal/x.bin"), older);
    } else {
      EXPECT_EQ(dir.read("personal/x.bin"), bytes);  // a failure that lost nothing
    }
    return true;
  });
}

}  // namespace
}  // namespace frame
