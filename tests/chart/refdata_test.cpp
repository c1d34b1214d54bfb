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
const std::filesystem::path kNuclidesCsv = kSource / "tools/data/nuclides.csv";
const std::filesystem::path kExample = kSource / "examples/data";

ProgramResult make_refdata(const std::vector<std::string>& arguments,
                           const std::filesystem::path& directory) {
  return testing_support::run_program(MAKE_REFDATA_BINARY, arguments, directory, {}, true);
}

TEST(MakeRefdataTest, ReproducesTheExampleData) {
  TempDataDir out;
  ProgramResult result = make_refdata(
      {kNuclidesCsv.string(), out.path().string(), (out.path() / "decay.cmp").string()},
      out.path());
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  for (const char* name : {"Col2.if1", "Fat.if1", "Check.if1"}) {
    EXPECT_EQ(out.read(name), testing_support::read_file(kExample / "Refdata" / name)) << name;
  }
  EXPECT_EQ(out.read("decay.cmp"), testing_support::read_file(kExample / "personal/decay.cmp"));
}

TEST(MakeRefdataTest, WritesRecordsByMassIndexAndCheck) {
  TempDataDir out;
  // Out of order, a gap at A = 2, a second isomer.
  out.write("n.csv",
            "A,Z,N,state,symbol,half_life_s,decay\n"
            "3,1,2,0,H,388781328.32,B-\n"
            "1,1,0,0,H,inf,stable\n"
            "3,2,1,2,He,1e-3,IT\n"
            "3,2,1,0,He,inf,stable\n"
            "1,0,1,0,n,609.8,B-\n");
  ProgramResult result = make_refdata({"n.csv", "."}, out.path());
  ASSERT_EQ(result.status, 0) << result.output;
  std::string col2 = col2_of({{0, 1, 0}, {1, 0, 0}, {1, 2, 0}, {2, 1, 0}, {2, 1, 2}});
  EXPECT_EQ(out.read("Col2.if1"), col2);
  EXPECT_EQ(out.read("Fat.if1"), fat_of({0, 0, 2, 2}));
  unsigned sum = 0;
  for (char c : col2) sum += static_cast<unsigned char>(c);
  std::string check = {5, 0, static_cast<char>(sum & 0xFF), static_cast<char>(sum >> 8)};
  EXPECT_EQ(out.read("Check.if1"), check);
}

TEST(MakeRefdataTest, RefusesATableItCannotConvert) {
  struct Case {
    const char* name;
    std::string csv;
  } cases[] = {
      {"no header", "1,0,1,0,n,609.8,B-\n"},
      {"A is not Z + N", "A,Z,N,state,symbol,half_life_s,decay\n4,1,2,0,H,1,B-\n"},
      {"state above 7", "A,Z,N,state,symbol,half_life_s,decay\n4,2,2,8,He,1,B-\n"},
      {"short row", "A,Z,N,state,symbol,half_life_s,decay\n4,2,2,0\n"},
  };
  for (const Case& c : cases) {
    TempDataDir out;
    out.write("n.csv", c.csv);
    ProgramResult result = make_refdata({"n.csv", "."}, out.path());
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_TRUE(result.output.starts_with("make_refdata: ")) << c.name << ": " << result.output;
    EXPECT_FALSE(out.exists("Col2.if1")) << c.name;
  }
}

struct CsvRow {
  int a, z, n, state;
};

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
  std::size_t text_area = 309 + 3 * rows.size();
  std::istringstream lines(source);
  std::string line;
  int data_lines = 0;
  while (std::getline(lines, line)) {
    if (line.size() < 13 || line[3] != ' ' || line[7] != ' ') continue;  // fixed block, comments
    ++data_lines;
    int a = std::stoi(line.substr(0, 3));
    int z = std::stoi(line.substr(4, 3));
    int state = line[8] - '0';
    std::string text = line.substr(12, line.size() - 13);  // without the CR
    ASSERT_TRUE(slot_of.contains({a, z, state})) << line;
    std::size_t i = slot_of[{a, z, state}];
    std::size_t position = text_area + expected_texts.size();
    ASSERT_LT(position, 65536u);
    EXPECT_EQ(slot_bytes(bin, i),
              slot(static_cast<unsigned>(position), static_cast<unsigned>(line[10] - '0')))
        << line;
    expected_texts += text + "\r\n";
    assigned[i] = true;
  }
  EXPECT_EQ(data_lines, 4940);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!assigned[i]) {
      EXPECT_EQ(slot_bytes(bin, i), slot(0xFFFA, 9)) << i;
    }
  }
  std::string check = testing_support::read_file(kExample / "Refdata/Check.if1");
  EXPECT_EQ(bin.substr(text_area), expected_texts + check.substr(2, 2));
}

}  // namespace
}  // namespace chart_testing
