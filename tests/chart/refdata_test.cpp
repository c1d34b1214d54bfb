// make_refdata and the example data it made: the tool reproduces the
// committed files, writes the layouts it promises, and the example chart
// compiles in full on the realistic tables, every slot checked against the
// table of nuclides it was made from.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "chart_fixture.h"

namespace chart_testing {
namespace {

const std::filesystem::path kSource = COMPANIONS_SOURCE_DIR;
// Used twice: table_of() borrows its header line, and read_nuclides() takes its rows as the truth
// for the full chart.
const std::filesystem::path kNuclidesCsv = kSource / "tools/data/nuclides.csv";
const std::filesystem::path kExample = kSource / "examples/data";

// Runs in directory, so relative paths in the arguments are meant from there and come back
// unchanged in the tool's messages.
ProgramResult make_refdata(const std::vector<std::string>& arguments,
                           const std::filesystem::path& directory) {
  return testing_support::run_program(MAKE_REFDATA_BINARY, arguments, directory, {}, true);
}

// A nuclide table of states given by their first seven columns (A, Z, N,
// state, symbol, half-life in seconds, decay), the rest empty.
std::string table_of(const std::vector<std::string>& states) {
  std::string table = testing_support::read_file(kNuclidesCsv);
  // Keeps the real header line with its line feed, so the small tables follow a change of the
  // column names.
  table.resize(table.find('\n') + 1);
  // Adds 15 columns to the 7 given, 22 in all; the 4th, 7th and 10th of those added hold 0, the
  // others nothing.
  for (const std::string& state : states) table += state + ",,,,0,,,0,,,0,,,,,\n";
  return table;
}

// Without --data the tool reads the table installed beside it (in the
// build tree, a copy of tools/data/nuclides.csv).
TEST(MakeRefdataTest, ReproducesTheExampleData) {
  TempDataDir out;
  out.make_dir("Refdata");
  ProgramResult result = make_refdata({"Refdata", "decay.cmp"}, out.path());
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  for (const char* name : {"Col2.if1", "Fat.if1", "Check.if1"}) {
    // A change to the nuclide table or to the tool's output fails here until the committed files
    // are made anew.
    EXPECT_EQ(out.read(std::string("Refdata/") + name),
              testing_support::read_file(kExample / "Refdata" / name))
        << name;
  }
  EXPECT_EQ(out.read("decay.cmp"), testing_support::read_file(kExample / "personal/decay.cmp"));
}

TEST(MakeRefdataTest, WritesRecordsByMassIndexAndCheck) {
  TempDataDir out;
  // Out of order, a gap at A = 2, a second isomer.
  out.write("n.csv",
            table_of({"3,1,2,0,H,388781328.32,B-", "1,1,0,0,H,inf,stable", "3,2,1,2,He,1e-3,IT",
                      "3,2,1,0,He,inf,stable", "1,0,1,0,n,609.8,B-"}));
  ProgramResult result = make_refdata({"--data", "n.csv", "."}, out.path());
  ASSERT_EQ(result.status, 0) << result.output;
  // The triples are Z, N and state, sorted by A, then Z, then state. State 2 keeps its number
  // although the table has no state 1.
  std::string col2 = col2_of({{0, 1, 0}, {1, 0, 0}, {1, 2, 0}, {2, 1, 0}, {2, 1, 2}});
  EXPECT_EQ(out.read("Col2.if1"), col2);
  // Entry A is the index of the first record of mass A. A = 1 starts at 0 and A = 3 at 2; the gap
  // at A = 2 takes the start of the next mass, 2.
  EXPECT_EQ(out.read("Fat.if1"), fat_of({0, 0, 2, 2}));
  unsigned sum = 0;
  for (char c : col2) sum += static_cast<unsigned char>(c);
  // The number of records, 5, then the byte sum of Col2.if1, both low byte first. Five records of
  // 9 bytes sum to 11475 at most, so two bytes hold it.
  std::string check = {5, 0, static_cast<char>(sum & 0xFF), static_cast<char>(sum >> 8)};
  EXPECT_EQ(out.read("Check.if1"), check);
}

TEST(MakeRefdataTest, RefusesWhatItCannotDoAndWritesNothing) {
  const struct {
    const char* name;
    std::string table;
    std::vector<std::string> arguments;
    // 1 where a table or an output is at fault, 2 where the command line itself is.
    int status;
    // Only the beginning of the output, so that usage text or the system's wording may follow.
    const char* message;
  } cases[] = {
      {"the table of old",
       "A,Z,N,state,symbol,half_life_s,decay\n1,0,1,0,n,609.8,B-\n",
       {"--data", "n.csv", "Refdata"},
       1,
       "okapix-make-refdata: n.csv, line 1: the first line is not the header"},
      {"A is not Z + N",
       table_of({"4,1,2,0,H,1,B-"}),
       {"--data", "n.csv", "Refdata"},
       1,
       "okapix-make-refdata: n.csv, line 2, column A: A 4 is not Z + N (1 + 2)"},
      {"state above 7",
       table_of({"4,2,2,8,He,1,B-"}),
       {"--data", "n.csv", "Refdata"},
       1,
       "okapix-make-refdata: n.csv: A 4, Z 2, state 8 is out of range for the host's tables"},
      {"no such table",
       "",
       {"--data", "none.csv", "Refdata"},
       1,
       "okapix-make-refdata: cannot read the nuclide table none.csv (No such file"},
      {"the second output cannot be written",
       table_of({"1,0,1,0,n,609.8,B-"}),
       {"--data", "n.csv", "Refdata", "no/such/dir/x.cmp"},
       1,
       "okapix-make-refdata: cannot write no/such/dir/x.cmp (No such file or directory)"},
      {"the command line of old",
       table_of({"1,0,1,0,n,609.8,B-"}),
       {"n.csv", "Refdata"},
       1,
       "okapix-make-refdata: cannot write n.csv/Col2.if1 (Not a directory); the nuclide table "
       "is given with --data FILE"},
      {"no folder", "", {}, 2, "okapix-make-refdata: no REFDATA_DIR given\nusage: "},
      {"three folders", "", {"a", "b", "c"}, 2, "okapix-make-refdata: too many arguments\n"},
      {"an unknown option",
       "",
       {"--bogus", "Refdata"},
       2,
       "okapix-make-refdata: unknown option --bogus\n"},
      {"--data without a file",
       "",
       {"Refdata", "--data"},
       2,
       "okapix-make-refdata: --data needs a value\n"},
  };
  for (const auto& c : cases) {
    TempDataDir out;
    // An older file shows whether a failing run touches its target. It matters most where only the
    // second output can't be written: the first must not have been replaced by then.
    out.write("Refdata/Col2.if1", "older");
    if (!c.table.empty()) out.write("n.csv", c.table);
    // Taken after the setup. The list holds names, not contents, which is why Col2.if1 is read
    // separately below; a leftover temporary file would show up in it.
    std::vector<std::string> before = out.list();
    ProgramResult result = make_refdata(c.arguments, out.path());
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_TRUE(result.output.starts_with(c.message)) << c.name << ": " << result.output;
    EXPECT_EQ(out.read("Refdata/Col2.if1"), "older") << c.name;
    EXPECT_EQ(out.list(), before) << c.name;
  }
}

TEST(MakeRefdataTest, HelpAndVersionOnStandardOutput) {
  TempDataDir out;
  ProgramResult help = make_refdata({"--help"}, out.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.output.starts_with("okapix-make-refdata: stand-in reference tables"))
      << help.output;
  EXPECT_NE(help.output.find("--data FILE"), std::string::npos);
  ProgramResult version = make_refdata({"--version"}, out.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "okapix-make-refdata 1.0.0\n");
  EXPECT_EQ(out.list(), std::vector<std::string>{});
}

struct CsvRow {
  int a, z, n, state;
};

// Skips the header line and reads the four leading numbers of each row; comma swallows the
// separators, and the text columns behind are never parsed.
std::vector<CsvRow> read_nuclides() {
  std::ifstream in(kNuclidesCsv);
  std::string line;
  std::getline(in, line);
  std::vector<CsvRow> rows;
  while (std::getline(in, line)) {
    CsvRow row{};
    char comma;
    std::istringstream fields(line);
    fields >> row.a >> comma >> row.z >> comma >> row.n >> comma >> row.state;
    rows.push_back(row);
  }
  return rows;
}

TEST(FullChartTest, CompilesTheExampleOnTheNubaseTables) {
  // The slot of every state is its rank by A, Z and state in the table.
  std::vector<CsvRow> rows = read_nuclides();
  ASSERT_EQ(rows.size(), 5576u);
  // N is left out of the order because A and Z fix it. The position after sorting is the slot
  // number expected in the compiled chart.
  std::sort(rows.begin(), rows.end(), [](const CsvRow& x, const CsvRow& y) {
    return std::tie(x.a, x.z, x.state) < std::tie(y.a, y.z, y.state);
  });
  std::map<std::tuple<int, int, int>, std::size_t> slot_of;
  for (std::size_t i = 0; i < rows.size(); ++i) slot_of[{rows[i].a, rows[i].z, rows[i].state}] = i;

  TempDataDir dir;
  for (const char* name : {"Col2.if1", "Fat.if1", "Check.if1"}) {
    dir.write(std::string("Refdata/") + name,
              testing_support::read_file(kExample / "Refdata" / name));
  }
  const std::string source = testing_support::read_file(kExample / "personal/decay.cmp");
  dir.write("personal/decay.cmp", source);

  ProgramResult result = testing_support::run_program(OKAPIX_BINARY, {"decay"}, dir.path());
  ASSERT_EQ(result.output, success_output(4940));
  ASSERT_EQ(result.status, 0);
  const std::string bin = dir.read("personal/decay.bin");

  // Legend: texts from the source, codes of the colour names used there.
  const char* texts[] = {"stable",         "beta-",        "beta+ / EC",
                         "alpha",          "proton emis.", "neutron emis.",
                         "spont. fission", "isomeric tr.", "other/unknown"};
  const int codes[] = {12, 7, 13, 14, 2, 10, 4, 8, 15};
  // 16 bytes per entry: 14 of text with its line end, a zero, the colour code. "proton emis." (12)
  // just fits with CR LF, "other/unknown" (13) keeps only the CR, "spont. fission" (14) neither.
  for (int k = 0; k < 9; ++k) {
    std::string entry = bin.substr(165 + 16 * static_cast<std::size_t>(k), 16);
    std::string text = std::string(texts[k]) + "\r\n";
    text.resize(14, '\0');
    EXPECT_EQ(entry, text + '\0' + static_cast<char>(codes[k])) << k + 1;
  }
  EXPECT_EQ(bin.substr(0, 25), std::string("NUBASE2020") + std::string(15, '\0'));
  EXPECT_EQ(bin.substr(150, 15), std::string("Decay modes\r\n\0\0", 15));

  // Every data line's slot points to its own text; the texts follow one
  // another in source order; every other slot is empty.
  std::string expected_texts;
  std::vector<bool> assigned(rows.size(), false);
  // The texts start behind the fixed regions (165 + 9 * 16 = 309 bytes) and 3 bytes per slot: 309
  // + 3 * 5576 = 17037.
  std::size_t text_area = 309 + 3 * rows.size();
  std::istringstream lines(source);
  std::string line;
  int data_lines = 0;
  while (std::getline(lines, line)) {
    // Data lines have blanks at columns 3 and 7, with A and Z in three columns each, the state at
    // 8, the legend digit at 10 and the text from 12. getline leaves the CR, hence at least 13
    // bytes.
    if (line.size() < 13 || line[3] != ' ' || line[7] != ' ') continue;  // fixed block, comments
    ++data_lines;
    int a = std::stoi(line.substr(0, 3));
    int z = std::stoi(line.substr(4, 3));
    int state = line[8] - '0';
    std::string text = line.substr(12, line.size() - 13);  // without the CR
    // Asked first, because operator[] would add a missing state with slot 0.
    ASSERT_TRUE(slot_of.contains({a, z, state})) << line;
    std::size_t i = slot_of[{a, z, state}];
    // Taken before this line's text is appended, so it is where the text begins.
    std::size_t position = text_area + expected_texts.size();
    ASSERT_LT(position, 65536u);
    EXPECT_EQ(slot_bytes(bin, i),
              slot(static_cast<unsigned>(position), static_cast<unsigned>(line[10] - '0')))
        << line;
    expected_texts += text + "\r\n";
    assigned[i] = true;
  }
  EXPECT_EQ(data_lines, 4940);
  // 5576 states less 4940 data lines leave 636 slots that must still be empty.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!assigned[i]) {
      EXPECT_EQ(slot_bytes(bin, i), slot(0xFFFA, 9)) << i;
    }
  }
  std::string check = testing_support::read_file(kExample / "Refdata/Check.if1");
  // The byte sum from Check.if1 closes the file; substr() runs to the end, so nothing may follow
  // it.
  EXPECT_EQ(bin.substr(text_area), expected_texts + check.substr(2, 2));
}

}  // namespace
}  // namespace chart_testing
