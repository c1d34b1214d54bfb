// The user's notes on the page (--notes): the built OKAPIX indexes a
// personal file, the built chartview puts its entries on the page, and
// refuses an index file that is missing, older than its personal file or
// not the index of it as it is now.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"
#include "viewer_fixtures.h"
#include "viewer_run.h"

namespace {

using namespace std::string_literals;
using testing_support::run_program;
using testing_support::TempDataDir;
using viewer_testing::chartview;
using viewer_testing::ViewerRun;

// C-12, B-12, N-14 and the neutron, all assigned.
void write_chart(const TempDataDir& dir) {
  // Each state starts with the proton number, then the neutron number, so {5, 7, 0} is B-12 (5 + 7
  // = 12) and {0, 1, 0} is the free neutron.
  const std::vector<viewer_testing::State> states = {{0, 1, 0}, {5, 7, 0}, {6, 6, 0}, {7, 7, 0}};
  viewer_testing::ChartBytes chart(states.size());
  for (int k = 1; k <= 9; ++k) chart.legend(k, "entry", 12);
  for (std::size_t i = 0; i < states.size(); ++i) chart.assign(i, 1, "text");
  dir.write("Refdata/Col2.if1", viewer_testing::col2_bytes(states));
  dir.write("personal/x.bin", chart.bytes());
}

// A personal file with what OKAPIX's reads make hard: text before the first
// entry, CR LF, LF and CR alone, a zero byte, a line of two reads of 298
// bytes, code page 437, markup, entries out of order, a header line naming
// no element (it passes OKAPIX by a pattern in its text).
const std::string kLongLine = "a\0"s + std::string(296, 'x');
// The s suffix on the first group of joined literals covers the whole group and keeps the zero
// byte in "text\0hidden". As a plain C string the group would end there, and the rest of that line
// would be lost before the file is written.
const std::string kNotes =
    "My notes\r\n"
    "$(12 C) Carbon-12\r\n"
    "  stable, 98.9 %\r\n"
    "\r\n"
    "$(12 B) Boron-12, 20.2 ms\r\n"
    "  \xE6 and \xF8 and \xE0\r\n"
    "$(14 n) nitrogen written small\r\n"
    "$(1 n) the free neutron\n"
    "  <b>not markup</b> \"quoted\" \\ </script>\n"
    "$(12 C) Carbon-12 again\r\n"
    "  text\0hidden after a zero byte\r\n"s +
    kLongLine + kLongLine +
    "\r\n"
    "one\rtwo\r\n"
    "$(120 Xx) see pb)\r\n";

// Each entry is mass number, proton number and text, in file order, and the second C-12 entry
// stays separate. "My notes", ahead of the first header, is dropped, and so is the blank line that
// ends the first entry. Bytes E6, F8 and E0 become µ, ° and α. An n with mass 1 is the neutron
// (proton number 0), with mass 14 nitrogen (7), and the unknown Xx gives -1. Each 298-byte half of
// the long line is cut at its zero byte and leaves "a", hence "aa"; the lone CR parts "one" from
// "two".
const std::string kEntries =
    "{\"file\":\"personal\\\\notes.per\",\"entries\":["
    "[12,6,\"$(12 C) Carbon-12\\n  stable, 98.9 %\"],"
    "[12,5,\"$(12 B) Boron-12, 20.2 ms\\n  µ and ° and α\"],"
    "[14,7,\"$(14 n) nitrogen written small\"],"
    "[1,0,\"$(1 n) the free neutron\\n  \\u003cb>not markup\\u003c/b> \\\"quoted\\\" \\\\ "
    "\\u003c/script>\"],"
    "[12,6,\"$(12 C) Carbon-12 again\\n  text\\naa\\none\\ntwo\"],"
    "[120,-1,\"$(120 Xx) see pb)\"]]}";

// The data directory with the chart, the notes and OKAPIX's index of them.
void write_indexed_notes(const TempDataDir& dir, const std::string& notes = kNotes) {
  // The personal file has to be on disk before OKAPIX runs, as the index is made from it and must
  // not be older. A failed ASSERT leaves only this helper, so the calling test still runs on.
  write_chart(dir);
  dir.write("personal/notes.per", notes);
  testing_support::ProgramResult okapix = run_program(OKAPIX_BINARY, {"notes"}, dir.path());
  ASSERT_EQ(okapix.status, 0) << okapix.output;
  ASSERT_TRUE(dir.exists("personal/notes.fat")) << okapix.output;
}

// The notes of the page's data island.
std::string notes_of(const std::string& page) {
  const std::size_t start = page.find("\"notes\":");
  const std::size_t end = page.find("}</script>", start);
  if (start == std::string::npos || end == std::string::npos) return "(no notes)";
  return page.substr(start + 8, end - start - 8);
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Notes, TheEntriesOfThePersonalFileGoOnThePageAsTheIndexFindsThem) {
  TempDataDir dir;
  write_indexed_notes(dir);
  ViewerRun result = chartview(dir, {"--html", "x", "--notes", "notes"});
  ASSERT_EQ(result.status, 0) << result.error;
  EXPECT_EQ(result.error, "");
  const std::string page = dir.read("personal/x.html");
  // The whole value is compared, so a change in the order, escaping or line breaks of the entries
  // fails here.
  EXPECT_EQ(notes_of(page), kEntries);
  // No text of the notes ends a script element or opens one.
  EXPECT_EQ(count(page, "</script>"), 3u);
  // The notes hold one </script> of their own. Unescaped, it would make four closing tags against
  // three opening ones.
  EXPECT_EQ(count(page, "<script"), 3u);
  EXPECT_NE(page.find("; notes personal\\notes.per."), std::string::npos);
  // Without --notes, no notes.
  ASSERT_EQ(chartview(dir, {"--html", "x"}).status, 0);
  // The second run replaces the page of the first under the same name, so this reads a page made
  // without the option.
  EXPECT_EQ(notes_of(dir.read("personal/x.html")), "null");
}

TEST(Notes, TheFilesAreFoundWhateverTheirLetterCase) {
  TempDataDir dir;
  write_indexed_notes(dir);
  // A rename leaves the modification times alone, so the index is still not older than its
  // personal file and only the letter case is tested.
  std::filesystem::rename(dir.path() / "personal/notes.per", dir.path() / "personal/NOTES.Per");
  std::filesystem::rename(dir.path() / "personal/notes.fat", dir.path() / "personal/Notes.FAT");
  ViewerRun result = chartview(dir, {"--html", "x", "--notes", "NoTeS"});
  ASSERT_EQ(result.status, 0) << result.error;
  EXPECT_NE(notes_of(dir.read("personal/x.html")).find("Carbon-12 again"), std::string::npos);
}

TEST(Notes, AnIndexThatIsMissingOlderOrNotOfThePersonalFileAsItIsIsRefused) {
  using std::chrono::seconds;
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas below capture nothing and get the
    // directory as their argument.
    void (*change)(const TempDataDir& dir);
    std::string message;
  };
  // Ends the messages about the index; the one about a missing personal file goes without it.
  const std::string again = "; run OKAPIX notes first";
  const Case cases[] = {
      {"no index",
       [](const TempDataDir& d) { std::filesystem::remove(d.path() / "personal/notes.fat"); },
       "ERROR: personal\\notes.fat: file not found" + again},
      {"no personal file",
       [](const TempDataDir& d) { std::filesystem::remove(d.path() / "personal/notes.per"); },
       "ERROR: personal\\notes.per: file not found"},
      {"the personal file written after its index",
       [](const TempDataDir& d) {
         const auto fat = std::filesystem::last_write_time(d.path() / "personal/notes.fat");
         // Setting the time five seconds past the index's makes the order certain, however coarse
         // the clock of the file system is.
         std::filesystem::last_write_time(d.path() / "personal/notes.per", fat + seconds(5));
       },
       "ERROR: personal\\notes.fat: is older than personal\\notes.per" + again},
      {"a byte changed, the index made later",
       [](const TempDataDir& d) {
         std::string per = d.read("personal/notes.per");
         // Turns 98.9 into 88.9: the length and the position of every line stay the same, so only
         // the content can give the change away.
         per[per.find("98.9")] = '8';
         d.write("personal/notes.per", per);
         const auto per_time = std::filesystem::last_write_time(d.path() / "personal/notes.per");
         // Writing the personal file made it newer than the index. Moving the index five seconds
         // past it keeps the age check from answering first.
         std::filesystem::last_write_time(d.path() / "personal/notes.fat", per_time + seconds(5));
       },
       "ERROR: personal\\notes.fat: is not the index of personal\\notes.per as it is now" + again},
      {"a line moved into the entry before: the same lines and sum, other positions",
       [](const TempDataDir& d) {
         std::string per = d.read("personal/notes.per");
         const std::string line = "  stable, 98.9 %\r\n";
         per.erase(per.find(line), line.size());
         // The line has 18 bytes. Taken from the first entry and put before the neutron's header,
         // it moves the B-12 and N-14 headers up by 18, while the neutron's and all later ones
         // stay where they were. The place is searched for after the erase, so it fits the
         // shortened text.
         per.insert(per.find("$(1 n)"), line);
         d.write("personal/notes.per", per);
         const auto per_time = std::filesystem::last_write_time(d.path() / "personal/notes.per");
         std::filesystem::last_write_time(d.path() / "personal/notes.fat", per_time + seconds(5));
       },
       "ERROR: personal\\notes.fat: is not the index of personal\\notes.per as it is now" + again},
      {"an index one byte short",
       [](const TempDataDir& d) {
         std::string fat = d.read("personal/notes.fat");
         // The index is rewritten after the personal file, so it is its form that is refused, not
         // its age.
         d.write("personal/notes.fat", fat.substr(0, fat.size() - 1));
       },
       "ERROR: personal\\notes.fat: is not an index file as OKAPIX writes it (1206 bytes)" + again},
      {"the index of another file",
       [](const TempDataDir& d) {
         d.write("personal/other.per", "$(1 H) Hydrogen\r\n");
         ASSERT_EQ(run_program(OKAPIX_BINARY, {"other"}, d.path()).status, 0);
         // A well-formed index, copied last and therefore not older, but made from a file with
         // other content.
         d.write("personal/notes.fat", d.read("personal/other.fat"));
       },
       "ERROR: personal\\notes.fat: is not the index of personal\\notes.per as it is now" + again},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataDir dir;
    write_indexed_notes(dir);
    c.change(dir);
    // The older page and the listing come after the change, so they show what the refused run
    // itself did: no new file, and the page not replaced.
    dir.write("personal/x.html", "older page");
    const std::vector<std::string> before = dir.list();
    ViewerRun result = chartview(dir, {"--html", "x", "--notes", "notes"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.error, c.message + "\n");
    EXPECT_EQ(dir.list(), before);
    EXPECT_EQ(dir.read("personal/x.html"), "older page");
  }
}

TEST(Notes, TheOptionIsForThePageAndTakesAName) {
  TempDataDir dir;
  write_indexed_notes(dir);
  const std::vector<std::string> before = dir.list();
  struct Case {
    std::vector<std::string> arguments;
    std::string problem;
  };
  const std::string for_page = "chartview: --notes is for the page (--html)\n";
  const std::string a_name =
      "chartview: --notes takes the name of a personal file in personal, without extension\n";
  // The first three cases use the option without --html. The others give a name with an extension,
  // no name, and -o, which is taken as the next option and not as a name.
  for (const Case& c :
       {Case{{"x", "--notes", "notes"}, for_page}, Case{{"--svg", "x", "--notes=notes"}, for_page},
        Case{{"--cursors", "--notes", "notes"}, for_page},
        Case{{"--html", "x", "--notes", "notes.per"}, a_name},
        Case{{"--html", "x", "--notes"}, a_name}, Case{{"--html", "x", "--notes", "-o"}, a_name}}) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    ViewerRun result = chartview(dir, c.arguments);
    // Wrong usage ends with 2, where a refused index or personal file ends with 1.
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.error.starts_with(c.problem + "Use of this program:\n")) << result.error;
  }
  // All the cases share one directory, so this single comparison shows a file left by any of them.
  EXPECT_EQ(dir.list(), before);
}

}  // namespace
