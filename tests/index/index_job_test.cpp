// The indexing job as a plain function: an open personal file in, the index
// or the scan error (the line and the message line) out, nothing printed and
// no file made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "dosfs/file.h"
#include "okapix/index/personal_scanner.h"
#include "okapix/read/file_source.h"
#include "test_support.h"

namespace {

using testing_support::TempDataDir;

std::variant<formats::IndexFile, okapix::ScanError> index_text(const std::string& text) {
  TempDataDir dir;
  dir.write("personal/p.per", text);
  dosfs::FileSystem fs(dir.path());
  dosfs::File file = fs.open("personal\\p.per", dosfs::OpenMode::kRead);
  EXPECT_TRUE(file.is_open());
  okapix::FileSource source(file);
  auto outcome = okapix::index_personal_file(source, "personal\\p.per", okapix::ScanPlan{});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "personal"),
                          std::filesystem::directory_iterator()),
            1);
  return outcome;
}

TEST(IndexJob, GivesTheIndexOfAFileThatPasses) {
  struct Case {
    std::string text;
    bool sorted;
    std::uint16_t lignes;
    int a;               // an entry's mass number
    std::int32_t where;  // its POS
  };
  const Case cases[] = {
      {"$(1 H) hydrogen\r\nfree text\r\n$(4 He)\r\n", true, 4, 4, 28},
      {"$(4 He)\r\n$(1 H)\r\n", false, 3, 1, 9},
      {"text\n$(1 H)", true, 3, 1, 5},  // the last line without its line end
  };
  for (const Case& c : cases) {
    auto outcome = index_text(c.text);
    ASSERT_TRUE(std::holds_alternative<formats::IndexFile>(outcome)) << c.text;
    const auto& index = std::get<formats::IndexFile>(outcome);
    EXPECT_EQ(index.sorted, c.sorted) << c.text;
    EXPECT_EQ(index.lignes, c.lignes) << c.text;
    EXPECT_EQ(index.pos[static_cast<std::size_t>(c.a - 1)], c.where) << c.text;
  }
}

TEST(IndexJob, GivesTheLineAndTheMessageOfAFileThatFails) {
  struct Case {
    std::string text;
    std::int64_t line;
    std::string message;
  };
  const Case cases[] = {
      // The DOS program's line, then the one that says why.
      {"text\r\n" + std::string(100, 'x') + "\r\n", 2,
       "\nLINE TOO LONG, ERREUR IN LINE 2\nLine 2 of personal\\p.per is 102 bytes long with its "
       "line end: a line that begins with \"$T(\" may be 70 bytes long at most, any other 92 (68 "
       "and 90 characters before CR LF)."},
      {"$(1 H)\r\n$(1 Qq)\r\n", 2,
       "\nUNKNOWN SYMBOL, ERREUR IN LINE 2\nLine 2 of personal\\p.per names \"Qq\", which is no "
       "element symbol: TABULON knows the elements from H to Mt, and writes lawrencium Lw."},
      {"no entry here\r\n", 2, "NO INTERESTING DATA IN THIS FILE"},
  };
  for (const Case& c : cases) {
    auto outcome = index_text(c.text);
    ASSERT_TRUE(std::holds_alternative<okapix::ScanError>(outcome)) << c.text;
    const auto& error = std::get<okapix::ScanError>(outcome);
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
  }
}

}  // namespace
