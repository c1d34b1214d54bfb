// make_refdata: builds the host's reference files for the chart compiler
// from a table of nuclide states, and optionally a chart source that colours
// every nuclide by its main decay mode.
//
//   make_refdata NUCLIDES.CSV REFDATA_DIR [CHART_SOURCE]
//
// NUCLIDES.CSV has the header "A,Z,N,state,symbol,half_life_s,decay" and one
// row per nuclide state (half_life_s in seconds, "inf" when stable, empty
// when unknown). Written into REFDATA_DIR, in the layouts of
// formats/reference_tables.h:
//
//   Col2.if1   one record per state, ordered by A, Z, N and state, with Z,
//              N and the state set and every opaque bit zero
//   Fat.if1    for A = 0 to the largest A, the index of the first record of
//              mass number A (of the next one present, where A has none)
//   Check.if1  the record count, then as the chart trailer the 16-bit sum of
//              the bytes of Col2.if1, both little-endian: a chart file ends
//              with the sum, which ties it to the table it was made against
//
// CHART_SOURCE, when given, is a chart source with one data line per ground
// state and first isomer (the states a chart source can name), its colour
// digit the main decay mode and its text the half-life, written short
// ("12.3 s", "4.47 Gy", "stable") so that all texts fit into a chart file.
// Lines end in CR LF.
//
// Exit status 0 on success, 1 with a message on standard error otherwise.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "formats/chart_file.h"
#include "formats/little_endian.h"
#include "formats/reference_tables.h"

namespace {

// The largest A that Fat.if1 has an entry for.
constexpr int kMaxMassNumber = static_cast<int>(formats::kMassIndexCapacity) - 1;
constexpr std::string_view kHeader = "A,Z,N,state,symbol,half_life_s,decay";

struct NuclideState {
  int a = 0;
  int z = 0;
  int n = 0;
  int state = 0;
  std::string half_life;  // as in the table
  std::string decay;
};

[[noreturn]] void fail(const std::string& message) {
  std::cerr << "make_refdata: " << message << "\n";
  std::exit(1);
}

std::vector<std::string> split_commas(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

int parse_int(const std::string& text, int line_number) {
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 0 || value > 100000) {
    fail("line " + std::to_string(line_number) + ": bad number '" + text + "'");
  }
  return static_cast<int>(value);
}

std::vector<NuclideState> read_table(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot open " + path);
  std::string line;
  if (!std::getline(in, line)) fail(path + " is empty");
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line != kHeader) fail(path + ": the first line must be \"" + std::string(kHeader) + "\"");
  std::vector<NuclideState> states;
  for (int line_number = 2; std::getline(in, line); ++line_number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> fields = split_commas(line);
    if (fields.size() != 7) fail("line " + std::to_string(line_number) + ": 7 fields expected");
    NuclideState s;
    s.a = parse_int(fields[0], line_number);
    s.z = parse_int(fields[1], line_number);
    s.n = parse_int(fields[2], line_number);
    s.state = parse_int(fields[3], line_number);
    s.half_life = fields[5];
    s.decay = fields[6];
    if (s.a != s.z + s.n || s.a > kMaxMassNumber || s.z > formats::kMaxRecordNumber ||
        s.n > formats::kMaxRecordNumber || s.state > formats::kMaxRecordState) {
      fail("line " + std::to_string(line_number) + ": state out of range for the host's tables");
    }
    states.push_back(std::move(s));
  }
  if (in.bad()) fail("cannot read " + path);
  std::sort(states.begin(), states.end(), [](const NuclideState& x, const NuclideState& y) {
    return std::tie(x.a, x.z, x.n, x.state) < std::tie(y.a, y.z, y.n, y.state);
  });
  if (states.size() > formats::kMaxNuclideStates) fail("more states than a chart file can address");
  return states;
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) fail("cannot write " + path);
}

std::string make_col2(const std::vector<NuclideState>& states) {
  std::vector<formats::NuclideRecord> records;
  for (const NuclideState& s : states) {
    formats::NuclideRecord record;
    record.z = static_cast<std::uint8_t>(s.z);
    record.n = static_cast<std::uint8_t>(s.n);
    record.state = static_cast<std::uint8_t>(s.state);
    records.push_back(record);
  }
  return formats::encode_col2(records);
}

std::string make_fat(const std::vector<NuclideState>& states) {
  std::vector<std::int16_t> first;
  int largest = states.empty() ? 0 : states.back().a;
  std::size_t index = 0;
  for (int a = 0; a <= largest; ++a) {
    while (index < states.size() && states[index].a < a) ++index;
    first.push_back(static_cast<std::int16_t>(index));
  }
  return formats::encode_fat(first);
}

std::string make_check(const std::vector<NuclideState>& states, const std::string& col2) {
  unsigned sum = 0;
  for (char c : col2) sum += static_cast<unsigned char>(c);
  formats::CheckFile check;
  check.leading = formats::u16_le(static_cast<std::uint16_t>(states.size()));
  check.trailer.bytes = formats::u16_le(static_cast<std::uint16_t>(sum & 0xFFFF));
  return formats::encode_check_file(check);
}

// A half-life in seconds as three significant digits and a unit.
std::string format_half_life(const std::string& seconds_text) {
  if (seconds_text.empty()) return "unknown";
  if (seconds_text == "inf") return "stable";
  constexpr double kYear = 31556926.0;
  struct Unit {
    const char* name;
    double seconds;
  };
  static const Unit kUnits[] = {
      {"Yy", 1e24 * kYear}, {"Zy", 1e21 * kYear}, {"Ey", 1e18 * kYear}, {"Py", 1e15 * kYear},
      {"Ty", 1e12 * kYear}, {"Gy", 1e9 * kYear},  {"My", 1e6 * kYear},  {"ky", 1e3 * kYear},
      {"y", kYear},         {"d", 86400.0},       {"h", 3600.0},        {"min", 60.0},
      {"s", 1.0},           {"ms", 1e-3},         {"us", 1e-6},         {"ns", 1e-9},
      {"ps", 1e-12},        {"fs", 1e-15},        {"as", 1e-18},        {"zs", 1e-21},
      {"ys", 1e-24},
  };
  double seconds = std::strtod(seconds_text.c_str(), nullptr);
  std::size_t u = 0;
  while (u + 1 < std::size(kUnits) && seconds / kUnits[u].seconds < 1.0) ++u;
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", seconds / kUnits[u].seconds);
  if (std::strtod(text, nullptr) >= 1000.0 && u > 0) {
    --u;  // rounded up into the next unit
    std::snprintf(text, sizeof text, "%.3g", seconds / kUnits[u].seconds);
  }
  return std::string(text) + " " + kUnits[u].name;
}

// The legend entry of a main decay mode, as the chart source's legend says.
int legend_entry(const std::string& decay) {
  if (decay == "stable") return 1;
  if (decay == "B-") return 2;
  if (decay == "B+" || decay == "EC") return 3;
  if (decay == "A") return 4;
  if (decay == "p" || decay == "2p" || decay == "3p") return 5;
  if (decay == "n" || decay == "2n") return 6;
  if (decay == "SF") return 7;
  if (decay == "IT") return 8;
  return 9;
}

std::string make_chart_source(const std::vector<NuclideState>& states) {
  std::string out =
      "* Chart of the nuclides after NUBASE2020: every ground state and first isomer,\r\n"
      "* coloured by its main decay mode, with its half-life as text.\r\n"
      "* F.G. Kondev et al., Chinese Physics C 45 (2021) 030001.\r\n"
      "* Made by make_refdata. Data lines: A, Z, state, colour digit, text.\r\n"
      "-NUBASE2020\r\n"
      "-colour: main decay mode\r\n"
      "-text: half-life\r\n"
      "-ground states, isomers\r\n"
      "-\r\n"
      "-\r\n"
      "Decay modes\r\n"
      "\r\n"
      "1 BLACK\r\n"
      "2 BLUE\r\n"
      "3 rouge\r\n"
      "4 Yellow\r\n"
      "5 ORANGE\r\n"
      "6 VERT\r\n"
      "7 GREEN LIGHT\r\n"
      "8 PINK\r\n"
      "9 WHITE\r\n"
      "\r\n"
      "1 stable\r\n"
      "2 beta-\r\n"
      "3 beta+ / EC\r\n"
      "4 alpha\r\n"
      "5 proton emis.\r\n"
      "6 neutron emis.\r\n"
      "7 spont. fission\r\n"
      "8 isomeric tr.\r\n"
      "9 other/unknown\r\n"
      "\r\n"
      "*  A   Z S C half-life\r\n";
  for (const NuclideState& s : states) {
    if (s.state > 1) continue;
    char line[64];
    std::snprintf(line, sizeof line, "%03d %03d %d %d %s\r\n", s.a, s.z, s.state,
                  legend_entry(s.decay), format_half_life(s.half_life).c_str());
    out += line;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: make_refdata NUCLIDES.CSV REFDATA_DIR [CHART_SOURCE]\n";
    return 1;
  }
  std::vector<NuclideState> states = read_table(argv[1]);
  std::string directory = argv[2];
  std::string col2 = make_col2(states);
  write_file(directory + "/Col2.if1", col2);
  write_file(directory + "/Fat.if1", make_fat(states));
  write_file(directory + "/Check.if1", make_check(states, col2));
  if (argc == 4) write_file(argv[3], make_chart_source(states));
  return 0;
}
