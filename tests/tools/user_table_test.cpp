// okapix-make-chart on tables as people bring them and on names a chart
// cannot take as they are: every source it writes is one the built OKAPIX
// compiles as meant, every table it refuses is named with the line and the
// reason, in words a terminal shows as they are, and leaves no file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <sstream>

#include "formats/chart_source.h"
#include "formats/csv.h"
#include "make_chart_fixture.h"

namespace tools_testing {
namespace {

// What stands in text between the first before and the next after, or none.
std::optional<std::string> between(const std::string& text, std::string_view before,
                                   std::string_view after) {
  const std::size_t start = text.find(before);
  if (start == std::string::npos) return std::nullopt;
  const std::size_t from = start + before.size();
  const std::size_t end = text.find(after, from);
  if (end == std::string::npos) return std::nullopt;
  return text.substr(from, end - from);
}

const State kU238{238, 92, 0}, kU235{235, 92, 0}, kTc99m{99, 43, 1}, kFe56{56, 26, 0},
    kFe57{57, 26, 0}, kNeutron{1, 0, 0}, kH1{1, 1, 0}, kTa180m{180, 73, 1}, kCo60{60, 27, 0};

std::string nuclide_table() {
  return testing_support::read_file(std::string(COMPANIONS_SOURCE_DIR) +
                                    "/tools/data/nuclides.csv");
}

// The lines of text, without their line ends.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

void expect_no_file_left(const TempDataDir& dir, const std::string& output,
                         const std::string& what) {
  EXPECT_FALSE(dir.exists(output)) << what;
  for (const std::string& name : dir.list())
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

using UserTableTest = MakeChartTest;

// Every table refused: the message, whole, and nothing written.
TEST_F(UserTableTest, EveryRefusalOfATableSaysWhereAndWhyAndWritesNothing) {
  const std::vector<std::string> categories = {"--csv", "in.csv", "--value", "v", "--categories"};
  const std::vector<std::string> bins = {"--csv", "in.csv", "--value", "v", "--bins", "1"};
  auto with = [](std::vector<std::string> options, std::initializer_list<std::string> more) {
    options.insert(options.end(), more);
    return options;
  };
  std::string many = "A,Z,v\n";
  for (int a = 1; a <= 10; ++a)
    many += std::to_string(2 * a) + "," + std::to_string(a) + ",c" + std::to_string(a) + "\n";
  const std::string table = nuclide_table();
  const std::string header = table.substr(0, table.find('\n') + 1);
  const std::string u238 = table.substr(
      table.find("\n238,92,146,0,") + 1,
      table.find('\n', table.find("\n238,92,146,0,") + 1) - table.find("\n238,92,146,0,"));
  std::string hostile_symbol = u238;
  hostile_symbol.replace(hostile_symbol.find(",U,"), 3, ",\x1B]0;x\x07,");
  const std::string long_field(100000, 'x');

  const struct {
    std::string table;
    std::vector<std::string> options;
    std::string message;  // all the run says
  } cases[] = {
      {"", categories, "in.csv is empty: it needs a header line naming its columns"},
      {"x,v\n1,2\n", categories,
       "in.csv, line 1: no column nuclide, nor Z with A or N, to name the nuclides (the columns: "
       "x, v)"},
      {"A,Z,w\n238,92,1\n", categories,
       "in.csv, line 1: no column v (--value); the columns: A, Z, w"},
      {"A,Z,v\n238,92,1\n", with(categories, {"--text-column", "t"}),
       "in.csv, line 1: no column t (--text-column); the columns: A, Z, v"},
      {"A,Z,v\n238,92,1\n",
       {"--csv", "in.csv", "--value", "\x1B[31m", "--categories"},
       "in.csv, line 1: no column ^[[31m (--value); the columns: A, Z, v"},
      {"A,Z,v, V \n238,92,1,2\n", categories,
       "in.csv, line 1: the column v stands twice (columns 3 and 4): which one is meant?"},
      {"A,Z,z,v\n238,92,92,1\n", categories,
       "in.csv, line 1: the column Z stands twice (columns 2 and 3): which one is meant?"},
      {"A,Z,v\n238,92,1\n120,50\n", categories, "in.csv, line 3: 2 fields, not 3 as in the header"},
      {"A,Z,v\n238,92,1,5\n", bins,
       "in.csv, line 2: 4 fields, not 3 as in the header: is '1,5' a number with a decimal "
       "comma? Write it with a point (1.5), or in double quotes"},
      {"A,Z,v\n238,92,x\n", bins, "in.csv, line 2, column v: 'x' is no number"},
      {"A,Z,v\n2x8,92,1\n", categories,
       "in.csv, line 2, column A: '2x8' is not a whole number from 0 to 999"},
      // A terminal's escape sequences and a field of 100,000 bytes, as a
      // message shows them.
      {"A,Z,v\n2\x1B]0;pwned\x07,92,1\n", categories,
       "in.csv, line 2, column A: '2^[]0;pwned^G' is not a whole number from 0 to 999"},
      {"A,Z,v\n" + long_field + ",92,1\n", categories,
       "in.csv, line 2, column A: '" + long_field.substr(0, 60) +
           "... (100000 bytes)' is not a whole number from 0 to 999"},
      {"A,Z,v\n20,92,1\n", categories, "in.csv, line 2: A 20 is less than Z 92"},
      {"A,Z,N,v\n238,92,143,1\n", categories, "in.csv, line 2: A 238 is not Z + N (92 + 143)"},
      {"nuclide,v\nXx-12,1\n", categories,
       "in.csv, line 2, column nuclide: 'Xx-12' is no nuclide (such as U-235, 235U, Tc-99m or "
       "uranium-235)"},
      {"nuclide,v\nU-20,1\n", categories,
       "in.csv, line 2, column nuclide: 'U-20' is no nuclide (such as U-235, 235U, Tc-99m or "
       "uranium-235)"},
      {"nuclide,A,Z,v\nU-235,238,92,1\n", categories,
       "in.csv, line 2: the nuclide 'U-235' is A 235, Z 92, N 143, state 0, but the columns give "
       "A 238, Z 92"},
      {"Nuclide,state,v\nTc-99m,0,1\n", categories,
       "in.csv, line 2: the nuclide 'Tc-99m' is A 99, Z 43, N 56, state 1, but the columns give "
       "state 0"},
      {"A,Z,v\n238,92,caf\xE9\n", categories,
       "in.csv, line 2, column v: 'caf\xE9' is not UTF-8 text (byte 4 of it); save the table as "
       "UTF-8"},
      {"A,Z,v\n238,92,\"x\n", categories, "in.csv, line 2: field 3: the quote is not closed"},
      {many, categories,
       "in.csv, column v: 10 categories, more than the 9 entries of a chart's legend (use "
       "--bins, or fewer categories)"},
      {"A,Z,v\n1,0,\n", categories,
       "warning: in.csv, line 2: n-1 has no value in column v; left out\n"
       "okapix-make-chart: in.csv names no nuclide of the nuclide table with a value: nothing to "
       "chart"},
      // The nuclide table of --data: a field that would retitle a terminal,
      // a table cut inside its last field.
      {header + hostile_symbol,
       {"--data", "in.csv"},
       "in.csv, line 2, column symbol: '^[]0;x^G' is no element symbol"},
      {header + u238 + u238.substr(0, u238.size() - 5),
       {"--data", "in.csv"},
       "in.csv, line 3: the table ends inside this line, which has no line end: the file was "
       "cut short"},
  };
  for (const auto& c : cases) {
    dir_->write("in.csv", c.table);
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"-o", "personal/out.cmp"});
    ProgramResult result = make_chart(arguments, *dir_);
    EXPECT_EQ(result.status, 1) << c.message;
    EXPECT_EQ(result.output, "okapix-make-chart: " + c.message + "\n");
    expect_no_file_left(*dir_, "personal/out.cmp", c.message);
  }
}

// Tables in the shapes spreadsheets and people write them: a column of
// nuclide names in the forms in use, semicolons with decimal commas, the
// line ends of old software, a byte order mark.
TEST_F(UserTableTest, TablesInTheirShapesNameTheirStates) {
  const struct {
    std::string table;
    std::vector<std::string> options;
    std::vector<std::pair<State, std::string>> legends;  // "": not charted
    std::string warnings;
  } cases[] = {
      {"nuclide,v\nU-238,0\n235U,0\nTc-99m,5\n99mTc,0\nuranium-235,0\nn,0\n1H,0\nFe 56,5\n"
       "fe57,5\nTa-180m,0\nTa-180m2,0\nCo-60,0\n",
       {"--bins", "1", "--isomers"},
       {{kU238, "< 1"},
        {kU235, "< 1"},
        {kTc99m, ">= 1"},
        {kNeutron, "< 1"},
        {kH1, "< 1"},
        {kFe56, ">= 1"},
        {kFe57, ">= 1"},
        {kTa180m, "< 1"},
        {kCo60, "< 1"}},
       "okapix-make-chart: warning: in.csv, line 5: Tc-99m again (line 4 is taken); left out\n"
       "okapix-make-chart: warning: in.csv, line 6: U-235 again (line 3 is taken); left out\n"
       "okapix-make-chart: warning: in.csv, line 12: Ta-180 state 2: a chart shows ground states "
       "and first isomers only; left out\n"},
      // The nuclide and the numbers both, as long as they agree; the A of a
      // row the nuclide table does not hold as typed.
      {"nuclide,A,Z,N,state,v\nU-238,238,92,146,0,a\nTc-99m,99,43,56,1,b\n",
       {"--categories", "--isomers"},
       {{kU238, "a"}, {kTc99m, "b"}},
       ""},
      {"A,Z,v\n238,92,a\n300,92,a\n",
       {"--categories"},
       {{kU238, "a"}},
       "okapix-make-chart: warning: in.csv, line 3: A 300, Z 92 is not in the nuclide table; "
       "left out\n"},
      {"nuclide;v\nU-238;1,5\nFe-56;0,5\n", {"--bins", "1"}, {{kU238, ">= 1"}, {kFe56, "< 1"}}, ""},
      {"A,Z,v\r238,92,1.5\r56,26,0.5\r", {"--bins", "1"}, {{kU238, ">= 1"}, {kFe56, "< 1"}}, ""},
      {"\xEF\xBB\xBF"
       "A,Z,v\r\n238,92,x\r\n",
       {"--categories"},
       {{kU238, "x"}},
       ""},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    dir_->write("in.csv", c.table);
    const std::string name = "shape" + std::to_string(++number);
    std::vector<std::string> arguments = {"--csv", "in.csv", "--value", "v"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.insert(arguments.end(), {"-o", "personal/" + name + ".cmp"});
    ProgramResult made = make_chart(arguments, *dir_);
    ASSERT_EQ(made.status, 0) << made.output;
    const std::size_t count = c.legends.size();
    EXPECT_EQ(made.output,
              c.warnings + "personal/" + name + ".cmp written: " +
                  (count == 1 ? "1 nuclide\n" : std::to_string(count) + " nuclides\n"));
    std::map<State, Assigned> chart = compile(name);
    EXPECT_EQ(chart.size(), c.legends.size());
    for (const auto& [state, legend] : c.legends) EXPECT_EQ(chart[state].legend, legend);
  }
}

// Names a chart cannot take as they are, as the column to colour by: a
// comment's star, none, one longer than a line, a terminal's escape, letters
// of code page 437 and letters it lacks. The source is one OKAPIX compiles
// as meant: its title line a title, no line longer than a read, the header
// lines whole or marked as shortened.
TEST_F(UserTableTest, HostileColumnNamesGiveSourcesOkapixCompiles) {
  const std::string long_name(200, 'n');
  const struct {
    std::string name;
    std::string title;  // as stored, code page 437
    std::string warning;
  } cases[] = {
      {"*x", "column 3",
       "the column name '*x' cannot be the chart's title: a title cannot begin with '*' (a "
       "comment in a chart source); the title is 'column 3' (give one with --title)"},
      {"", "column 3",
       "the column name '' cannot be the chart's title: the title is empty; the title is "
       "'column 3' (give one with --title)"},
      {std::string(79, 'n'), std::string(14, 'n'), ""},
      {long_name, std::string(14, 'n'), ""},
      {"a\x1B[2Jb", "column 3",
       "the column name 'a^[[2Jb' cannot be the chart's title: 'a^[[2Jb' holds a control "
       "character; the title is 'column 3' (give one with --title)"},
      {"Aktivit\xC3\xA4t", "Aktivit\x84t", ""},
      {"T\xC2\xBD (s)", "T\xAB (s)", ""},
      {"\xE6\xB4\xBB", "?",
       "in.csv, line 1, column \xE6\xB4\xBB: '\xE6\xB4\xBB' holds \xE6\xB4\xBB (U+6D3B), which "
       "the chart's code page 437 lacks; '?' stands in its place"},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir_->write("in.csv", "A,Z," + formats::csv_field(c.name) + "\n238,92,1\n56,26,2\n");
    const std::string name = "name" + std::to_string(++number);
    ProgramResult made = make_chart(
        {"--csv", "in.csv", "--value", c.name, "--categories", "-o", "personal/" + name + ".cmp"},
        *dir_);
    ASSERT_EQ(made.status, 0) << made.output;
    EXPECT_EQ(made.output,
              (c.warning.empty() ? "" : "okapix-make-chart: warning: " + c.warning + "\n") +
                  "personal/" + name + ".cmp written: 2 nuclides\n");
    const std::string source = dir_->read("personal/" + name + ".cmp");
    for (const std::string& line : lines_of(source)) {
      EXPECT_LE(line.size() + 2, formats::kMaxSourceRead) << line.substr(0, 40);
    }
    std::map<State, Assigned> chart = compile(name);
    EXPECT_EQ(chart.size(), 2u);
    EXPECT_EQ(chart[kU238].legend, "1");
    std::string bin;
    std::optional<formats::ChartFileRegions> file = chart_file(name, bin);
    ASSERT_TRUE(file);
    EXPECT_EQ(field_text(std::string_view(file->title_field.data(), file->title_field.size())),
              c.title);
    // The colour's header line names the column, or as much of it as the
    // six lines hold, marked.
    const std::string colour(file->header_fields[1].data(), formats::kHeaderFieldSize);
    EXPECT_TRUE(colour.starts_with("colour:")) << colour;
  }
}

// Texts are read as UTF-8 and written in the chart's code page 437, which
// chartview shows as the characters they were: a character the code page
// lacks becomes '?', named in a warning, and a text is cut after its 14th
// character, never inside one.
TEST_F(UserTableTest, TextsAreReadAsUtf8AndWrittenInCodePage437) {
  const std::string fifteen_e_acute = [] {
    std::string text;
    for (int i = 0; i < 15; ++i) text += "\xC3\xA9";
    return text;
  }();
  dir_->write("in.csv", "A,Z,v,t\n238,92,5 \xC2\xB5s \xC3\xA9,\xCE\xB2-decay\n235,92,x," +
                            fifteen_e_acute + "\n");
  ProgramResult made =
      make_chart({"--csv", "in.csv", "--value", "v", "--categories", "--text-column", "t",
                  "--title", "T\xC2\xBD in \xC2\xB5s", "-o", "personal/utf8.cmp"},
                 *dir_);
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_EQ(made.output,
            "okapix-make-chart: warning: in.csv, line 2, column t: '\xCE\xB2-decay' holds "
            "\xCE\xB2 (U+03B2), which the chart's code page 437 lacks; '?' stands in its place\n"
            "personal/utf8.cmp written: 2 nuclides\n");
  std::map<State, Assigned> chart = compile("utf8");
  EXPECT_EQ(chart[kU238].legend, "5 \xE6s \x82");
  EXPECT_EQ(chart[kU238].text, "?-decay");
  EXPECT_EQ(chart[kU235].text, std::string(14, '\x82'));
  std::string bin;
  std::optional<formats::ChartFileRegions> file = chart_file("utf8", bin);
  ASSERT_TRUE(file);
  EXPECT_EQ(field_text(std::string_view(file->title_field.data(), file->title_field.size())),
            "T\xAB in \xE6s");
#ifdef CHARTVIEW_BINARY
  ProgramResult svg =
      testing_support::run_program(CHARTVIEW_BINARY, {"--svg", "utf8"}, dir_->path(), {}, true);
  ASSERT_EQ(svg.status, 0) << svg.output;
  const std::string picture = dir_->read("personal/utf8.svg");
  for (std::string text :
       {std::string("5 \xC2\xB5s \xC3\xA9"), std::string("T\xC2\xBD in \xC2\xB5s")}) {
    EXPECT_NE(picture.find(text), std::string::npos) << text;
  }
#endif
}

// Classes whose legend texts read the same in the chart's 14 characters
// (or once the code page made them the same) are named, both of them.
TEST_F(UserTableTest, LegendEntriesThatReadTheSameAreNamed) {
  dir_->write("labs.csv",
              "A,Z,v\n238,92,Jyvaskyla University 1\n235,92,Jyvaskyla University 2\n"
              "56,26,\xCE\xB2 lab\n57,26,\xCE\xB3 lab\n60,27,Orsay\n");
  ProgramResult labs = make_chart({"--csv", "labs.csv", "--value", "v", "--categories", "--text",
                                   "none", "-o", "personal/labs.cmp"},
                                  *dir_);
  ASSERT_EQ(labs.status, 0) << labs.output;
  EXPECT_NE(labs.output.find("okapix-make-chart: warning: the legend entries 1 ('Jyvaskyla "
                             "University 1') and 2 ('Jyvaskyla University 2') both read "
                             "'Jyvaskyla Univ' in the chart's 14 characters\n"),
            std::string::npos)
      << labs.output;
  EXPECT_NE(labs.output.find("okapix-make-chart: warning: the legend entries 3 ('\xCE\xB2 lab') "
                             "and 4 ('\xCE\xB3 lab') both read '? lab' in the chart's 14 "
                             "characters\n"),
            std::string::npos)
      << labs.output;
  EXPECT_EQ(labs.output.find("entries 1 ('Jyvaskyla University 1') and 5"), std::string::npos);

  dir_->write("bins.csv", "A,Z,v\n238,92,1\n");
  ProgramResult bins =
      make_chart({"--csv", "bins.csv", "--value", "v", "--bins",
                  "1000000000000001,1000000000000002,1000000000000003", "-o", "personal/bins.cmp"},
                 *dir_);
  ASSERT_EQ(bins.status, 0) << bins.output;
  EXPECT_EQ(bins.output,
            "okapix-make-chart: warning: the legend entries 2 "
            "('1000000000000001-1000000000000002') and 3 ('1000000000000002-1000000000000003') "
            "both read '10000000000000' in the chart's 14 characters\n"
            "personal/bins.cmp written: 1 nuclide\n");
  EXPECT_EQ(compile("bins").size(), 1u);
}

// The room for the texts is that of the reference tables OKAPIX will read,
// those of the data directory the source goes to: a table of ground states
// only leaves more room than the example's reference tables have. Where
// there are none, the run says which count it took.
TEST_F(UserTableTest, TheTextsAreCountedForTheReferenceTablesOfTheDataDirectory) {
  std::string ground;
  std::string texts = "A,Z,v,t\n";
  std::size_t ground_states = 0;
  for (const std::string& line : lines_of(nuclide_table())) {
    int a = 0, z = 0, n = 0, state = 0;
    if (ground.empty() ||
        (std::sscanf(line.c_str(), "%d,%d,%d,%d", &a, &z, &n, &state) == 4 && state == 0)) {
      ground += line + "\n";
      if (a > 0) {
        ++ground_states;
        texts += std::to_string(a) + "," + std::to_string(z) + ",x,abcdefghijkl\n";
      }
    }
  }
  const std::vector<std::string> arguments = {"--data",       "ground.csv",    "--csv",
                                              "texts.csv",    "--value",       "v",
                                              "--categories", "--text-column", "t"};
  auto with_output = [&](const std::string& output) {
    std::vector<std::string> all = arguments;
    all.insert(all.end(), {"-o", output});
    return all;
  };
  dir_->write("ground.csv", ground);
  dir_->write("texts.csv", texts);
  const std::string refused =
      "okapix-make-chart: the texts of " + std::to_string(ground_states) +
      " nuclides take 49812 bytes, more than the 48499 a chart file of 5576 states (those of "
      "{col2}) has for them, and OKAPIX would refuse the source; use --text none in place of "
      "--text-column t. Nothing written.\n";
  auto with_col2 = [&](const std::string& col2) {
    std::string text = refused;
    return text.replace(text.find("{col2}"), 6, col2);
  };
  ProgramResult here = make_chart(with_output("personal/ground.cmp"), *dir_);
  EXPECT_EQ(here.status, 1);
  EXPECT_EQ(here.output, with_col2("Refdata/Col2.if1"));
  expect_no_file_left(*dir_, "personal/ground.cmp", "here");

  // Elsewhere, without reference tables: counted for the nuclide table, as
  // said; OKAPIX then refuses the source against the example's tables.
  TempDataDir elsewhere;
  elsewhere.write("ground.csv", ground);
  elsewhere.write("texts.csv", texts);
  elsewhere.make_dir("personal");
  ProgramResult without = make_chart(with_output("personal/ground.cmp"), elsewhere);
  EXPECT_EQ(without.status, 0);
  EXPECT_EQ(without.output,
            "okapix-make-chart: warning: no reference tables at Refdata/Col2.if1: the room for "
            "the texts is counted for the " +
                std::to_string(ground_states) +
                " states of the nuclide table (those of reference tables okapix-make-refdata "
                "makes of it)\npersonal/ground.cmp written: " +
                std::to_string(ground_states) + " nuclides\n");
  dir_->write("personal/ground.cmp", elsewhere.read("personal/ground.cmp"));
  ProgramResult okapix = testing_support::run_program(OKAPIX_BINARY, {"ground"}, dir_->path());
  EXPECT_EQ(okapix.status, 1) << okapix.output;
  EXPECT_FALSE(dir_->exists("personal/ground.bin"));

  // From elsewhere into the personal folder of a data directory: its tables.
  const std::filesystem::path into = dir_->path() / "personal" / "into.cmp";
  ProgramResult there = make_chart(with_output(into.string()), elsewhere);
  EXPECT_EQ(there.status, 1);
  EXPECT_EQ(there.output, with_col2((dir_->path() / "Refdata" / "Col2.if1").string()));
  expect_no_file_left(*dir_, "personal/into.cmp", "there");

  // Reference tables of ground states, a chart with isomers: those OKAPIX
  // will leave out are counted out of the room, and named.
  elsewhere.make_dir("Refdata");
  ProgramResult tables = testing_support::run_program(
      MAKE_REFDATA_BINARY, {"--data", "ground.csv", "Refdata"}, elsewhere.path(), {}, true);
  ASSERT_EQ(tables.status, 0) << tables.output;
  ProgramResult isomers = make_chart({"--isomers", "-o", "personal/isomers.cmp"}, elsewhere);
  ASSERT_EQ(isomers.status, 0) << isomers.output;
  const std::optional<std::string> left_out =
      between(isomers.output, "okapix-make-chart: warning: ",
              " nuclides of the chart are not in Refdata/Col2.if1: OKAPIX will leave them out "
              "(reference tables made of another nuclide table?)\npersonal/isomers.cmp written: ");
  const std::optional<std::string> written =
      between(isomers.output, "personal/isomers.cmp written: ", " nuclides\n");
  ASSERT_TRUE(left_out && written) << isomers.output;
  ProgramResult compiled =
      testing_support::run_program(OKAPIX_BINARY, {"isomers"}, elsewhere.path());
  EXPECT_NE(compiled.output.find("Nombre de noyaux traites: " +
                                 std::to_string(std::stoul(*written) - std::stoul(*left_out))),
            std::string::npos)
      << compiled.output;
}

// -o - is standard output, as chartview's is; -o with no name is refused.
TEST_F(UserTableTest, TheOutputNamedDashIsStandardOutput) {
  ProgramResult plain = make_chart({"--colour-by", "even-odd"}, *dir_, false);
  ProgramResult dash = make_chart({"--colour-by", "even-odd", "-o", "-"}, *dir_, false);
  EXPECT_EQ(dash.status, 0);
  EXPECT_EQ(dash.output, plain.output);
  EXPECT_FALSE(dir_->exists("-"));
  ProgramResult empty = make_chart({"-o", ""}, *dir_);
  EXPECT_EQ(empty.status, 2);
  EXPECT_TRUE(empty.output.starts_with(
      "okapix-make-chart: -o: the file name is empty (-o - writes to standard output)\nusage: "))
      << empty.output;
}

// An output that is one of the run's inputs is refused, and the input kept:
// the user's table, the nuclide table (also through a link, in other
// letters), and okapix-make-refdata's chart source over its table.
TEST_F(UserTableTest, AnOutputThatIsAnInputIsRefusedAndTheInputKept) {
  TempDataDir here;
  here.make_dir("personal");
  const std::string table =
      testing_support::read_file(std::string(COMPANIONS_SOURCE_DIR) + "/tools/data/nuclides.csv");
  here.write("mine.csv", "nuclide,v\nU-235,3\nFe-56,7\n");
  here.write("table.csv", table);
  ASSERT_EQ(symlink("mine.csv", (here.path() / "link.csv").c_str()), 0);
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"--csv", "mine.csv", "--value", "v", "--bins", "5", "-o", "mine.csv"},
       "okapix-make-chart: mine.csv is the file mine.csv itself, which it would write over\n"},
      {{"--csv", "mine.csv", "--value", "v", "--bins", "5", "-o", "link.csv"},
       "okapix-make-chart: link.csv is the file mine.csv itself, which it would write over\n"},
      {{"--data", "table.csv", "-o", "table.csv"},
       "okapix-make-chart: table.csv is the file table.csv itself, which it would write over\n"},
  };
  for (const Case& c : cases) {
    ProgramResult refused = make_chart(c.arguments, here);
    EXPECT_EQ(refused.status, 2) << c.arguments.back();
    EXPECT_TRUE(refused.output.starts_with(c.message)) << refused.output;
    EXPECT_EQ(here.read("mine.csv"), "nuclide,v\nU-235,3\nFe-56,7\n");
    EXPECT_EQ(here.read("table.csv"), table);
  }
  ProgramResult refdata = testing_support::run_program(
      MAKE_REFDATA_BINARY, {"--data", "table.csv", "Refdata", "table.csv"}, here.path(), {}, true);
  EXPECT_EQ(refdata.status, 2);
  EXPECT_TRUE(refdata.output.starts_with(
      "okapix-make-refdata: table.csv is the file table.csv itself, which it would write over\n"))
      << refdata.output;
  EXPECT_EQ(here.read("table.csv"), table);
  EXPECT_FALSE(here.exists("Refdata/Col2.if1"));
}

// The header lines are the chart's title box: whatever the property, each
// says what it says whole within its 25 characters (a longer one goes on
// in the next line), as the first comment line says it.
TEST_F(UserTableTest, HeaderLinesAreNeverCut) {
  ProgramResult unknown = make_chart({"--colour-by", "?"}, *dir_);
  const std::optional<std::string> names = between(unknown.output, "--colour-by (", ")");
  ASSERT_TRUE(names) << unknown.output;
  std::vector<std::string> properties;
  std::istringstream list(*names);
  for (std::string name; std::getline(list, name, ',');)
    properties.push_back(name.substr(name.find_first_not_of(' ')));
  ASSERT_GE(properties.size(), 6u);
  for (const std::string& property : properties) {
    SCOPED_TRACE(property);
    ProgramResult made =
        make_chart({"--colour-by", property, "--text", "mass-excess"}, *dir_, false);
    ASSERT_EQ(made.status, 0);
    std::string comment;
    std::vector<std::string> headers;
    for (const std::string& line : lines_of(made.output)) {
      // The first comment, on as many lines as it takes.
      if (line.starts_with("* ") && !comment.ends_with('.')) {
        if (!comment.empty()) comment.push_back(' ');
        comment.append(line, 2);
      }
      if (!line.starts_with("-")) {
        if (!headers.empty()) break;
        continue;
      }
      EXPECT_LE(line.size() - 1, formats::kHeaderFieldSize) << line;
      if (line.starts_with("-  ")) {
        headers.back().append(" ").append(line, 3);
      } else {
        headers.push_back(line.substr(1));
      }
    }
    // "... colour: C, text: T."
    const std::size_t colour = comment.find("colour: ");
    const std::size_t text = comment.rfind(", text: ");
    ASSERT_TRUE(colour != std::string::npos && text != std::string::npos && colour < text &&
                comment.ends_with('.'))
        << comment;
    EXPECT_EQ(headers[1], comment.substr(colour, text - colour));
    EXPECT_EQ(headers[2], comment.substr(text + 2, comment.size() - 1 - (text + 2)));
  }
}

}  // namespace
}  // namespace tools_testing
