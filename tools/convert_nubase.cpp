// convert_nubase: makes the nuclide table (formats/nuclide_table.h) from the
// NUBASE2020 table as the Atomic Mass Data Center publishes it
// (nubase_4.mas20.txt, fixed columns, described in its own header).
//
//   convert_nubase NUBASE_TABLE [-o TABLE]
//
// Writes the table to standard output, or replaces TABLE whole. A summary
// (states taken and left out) and any line it could not read go to standard
// error. Exit status 0, 1 when a file cannot be read or written, 2 for bad
// arguments.
//
// Which lines become states (NUBASE's index i is column 8):
//   - i = 0, the ground states, and i = 1, 2, the isomers m and n: all;
//   - i = 3 to 6 (p, q, r, x): only with a half-life, as further isomers;
//     without one they are levels or resonances and stay out;
//   - states marked "non-exist" (reported, refuted by the evaluators) and
//     isobaric analogue states (i = 8, 9) stay out.
// A state's rank is its place among the states taken of its nuclide, in
// the order of i (the evaluation's m, n, ... labels, not always the order of
// excitation energy). The table is ordered by A, Z and rank.
//
// Per state: the columns' texts as printed, trimmed, with the "#" of
// systematics taken off into the *_estimated flags (Jpi and decay
// intensities keep theirs). Also:
//   half_life_s  the half-life in seconds, 12 significant digits, from the
//                bare number of a limit (<, >) or approximation (~); "inf"
//                when stable ("stbl"), empty when none is given or the
//                state is particle-unstable ("p-unst");
//   decay        "stable" when stable, else the main decay mode (see
//                nuclides::main_decay_mode);
//   abundance    the isotopic abundance ("IS=99.9855 78": 99.9855, its
//                uncertainty 78), taken out of the decay modes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/version.h"
#include "dosfs/read_whole.h"
#include "dosfs/replace_file.h"
#include "formats/nuclide_table.h"
#include "nuclides/properties.h"

namespace {

constexpr std::string_view kUsage = "usage: convert_nubase NUBASE_TABLE [-o TABLE]";

// The columns of the published table, as its header gives them (1-based,
// inclusive), as offset and length.
struct Field {
  std::size_t offset;
  std::size_t length;
};
constexpr Field kMassNumber{0, 3};        // 1-3    AAA
constexpr Field kAtomicNumber{4, 3};      // 5-7    ZZZ
constexpr Field kIndex{7, 1};             // 8      i
constexpr Field kName{11, 5};             // 12-16  A El
constexpr Field kMass{18, 13};            // 19-31  mass excess (keV)
constexpr Field kMassUnc{31, 11};         // 32-42  its uncertainty
constexpr Field kExcitation{42, 12};      // 43-54  excitation energy (keV)
constexpr Field kExcitationUnc{54, 11};   // 55-65  its uncertainty
constexpr Field kHalfLife{69, 11};        // 70-80  half-life and its unit
constexpr Field kHalfLifeUnc{81, 7};      // 82-88  its uncertainty
constexpr Field kJpi{88, 14};             // 89-102 spin and parity
constexpr Field kDiscovery{114, 4};       // 115-118 year of discovery
constexpr std::size_t kDecayModes = 119;  // 120-   decay modes and intensities

constexpr int kFirstLevelIndex = 3;     // i = 3-6: isomers only with a half-life
constexpr int kFirstAnalogueIndex = 7;  // i = 8, 9: isobaric analogue states

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string_view field(std::string_view line, Field f) {
  if (f.offset >= line.size()) return {};
  return trim(line.substr(f.offset, f.length));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A value and whether it carried the "#" of systematics, which is taken off.
std::string without_mark(std::string_view text, bool& estimated) {
  std::string value;
  for (char c : text) {
    if (c == '#') {
      estimated = true;
    } else {
      value += c;
    }
  }
  return std::string(trim(value));
}

int to_int(std::string_view text, bool& ok) {
  text = trim(text);
  if (text.empty()) ok = false;
  int value = 0;
  for (char c : text) {
    if (!is_digit(c)) {
      ok = false;
      return 0;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

struct Problems {
  std::vector<std::string> lines;
  void add(std::size_t line, const std::string& what) {
    lines.push_back("line " + std::to_string(line) + ": " + what);
  }
};

// Columns 70-80: "609.8    s", ">100   ms", "10#    s", "stbl", "p-unst".
void read_half_life(std::string_view text, formats::NuclideProperties& s, std::size_t line,
                    Problems& problems) {
  if (text.empty()) return;
  if (text.starts_with(formats::kStableHalfLife)) {
    s.half_life = formats::kStableHalfLife;
    s.half_life_s = formats::kStableSeconds;
    return;
  }
  if (text.starts_with(formats::kParticleUnstable)) {
    s.half_life = formats::kParticleUnstable;
    return;
  }
  std::size_t i = 0;
  const bool limit = text[0] == '<' || text[0] == '>' || text[0] == '~';
  if (limit) ++i;
  while (i < text.size() && text[i] == ' ') ++i;
  std::size_t start = i;
  while (i < text.size() && (is_digit(text[i]) || text[i] == '.')) ++i;
  std::size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    while (j < text.size() && is_digit(text[j])) ++j;
    end = i = j;
  }
  std::string_view number = text.substr(start, end - start);
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && text[i] == '#') {
    s.half_life_estimated = true;
    ++i;
  }
  std::string_view unit = trim(text.substr(i));
  std::optional<double> seconds = nuclides::unit_seconds(unit);
  if (number.empty() || !is_digit(number[0]) || !seconds) {
    std::string what = "unread half-life '";
    what.append(text).append("'");
    problems.add(line, what);
    return;
  }
  s.half_life = std::string(text.substr(0, limit ? 1 : 0)).append(number);
  s.half_life_unit = unit;
  char text_seconds[40];
  std::snprintf(text_seconds, sizeof text_seconds, "%.12g",
                std::strtod(std::string(number).c_str(), nullptr) * *seconds);
  s.half_life_s = text_seconds;
}

// Columns 120 on: "IS=99.9855 78" and the decay modes, separated by ";".
void read_decay_modes(std::string_view text, formats::NuclideProperties& s) {
  std::string modes;
  while (!text.empty()) {
    std::size_t end = text.find(';');
    std::string_view entry = trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (entry.empty()) continue;
    if (entry.starts_with("IS=")) {
      std::string_view value = trim(entry.substr(3));
      std::size_t blank = value.find(' ');
      s.abundance = value.substr(0, blank);
      if (blank != std::string_view::npos) s.abundance_unc = trim(value.substr(blank));
      continue;
    }
    if (!modes.empty()) modes += ';';
    modes += entry;
  }
  s.decay_modes = modes;
}

struct Taken {
  formats::NuclideProperties state;
  int index = 0;  // NUBASE's i
};

struct Summary {
  std::size_t analogue = 0;
  std::size_t refuted = 0;
  std::size_t levels = 0;
};

std::vector<formats::NuclideProperties> convert(std::string_view text, Summary& summary,
                                                Problems& problems) {
  std::vector<Taken> taken;
  std::size_t line_number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line_number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (trim(line).empty() || line.starts_with('#')) continue;

    bool ok = true;
    Taken t;
    formats::NuclideProperties& s = t.state;
    s.a = to_int(field(line, kMassNumber), ok);
    s.z = to_int(field(line, kAtomicNumber), ok);
    t.index = to_int(field(line, kIndex), ok);
    if (!ok || s.a < s.z) {
      problems.add(line_number, "no A, Z and index in columns 1-8");
      continue;
    }
    s.n = s.a - s.z;
    if (t.index >= kFirstAnalogueIndex) {
      ++summary.analogue;
      continue;
    }
    if (line.size() > kExcitation.offset &&
        line.substr(kExcitation.offset, kExcitation.length + kExcitationUnc.length)
                .find("non-exist") != std::string_view::npos) {
      ++summary.refuted;
      continue;
    }
    std::string_view half_life = field(line, kHalfLife);
    if (t.index >= kFirstLevelIndex && half_life.empty()) {
      ++summary.levels;
      continue;
    }

    std::string_view name = field(line, kName);
    std::size_t digits = 0;
    while (digits < name.size() && is_digit(name[digits])) ++digits;
    s.symbol = name.substr(digits);
    bool name_ok = true;
    if (s.symbol.empty() || to_int(name.substr(0, digits), name_ok) != s.a || !name_ok) {
      problems.add(line_number,
                   "the name '" + std::string(name) + "' is not of A " + std::to_string(s.a));
    }
    s.mass_excess_kev = without_mark(field(line, kMass), s.mass_excess_estimated);
    s.mass_excess_unc_kev = without_mark(field(line, kMassUnc), s.mass_excess_estimated);
    s.excitation_kev = without_mark(field(line, kExcitation), s.excitation_estimated);
    s.excitation_unc_kev = without_mark(field(line, kExcitationUnc), s.excitation_estimated);
    read_half_life(half_life, s, line_number, problems);
    s.half_life_unc = field(line, kHalfLifeUnc);
    s.jpi = field(line, kJpi);
    std::string_view year = field(line, kDiscovery);
    if (!year.empty()) {
      bool year_ok = year.size() == 4;
      int value = to_int(year, year_ok);
      if (year_ok) {
        s.discovery = value;
      } else {
        problems.add(line_number, "unread year of discovery '" + std::string(year) + "'");
      }
    }
    if (line.size() > kDecayModes) read_decay_modes(line.substr(kDecayModes), s);
    s.decay = nuclides::is_stable(s)
                  ? std::string(formats::kStableDecay)
                  : nuclides::main_decay_mode(nuclides::parse_decay_modes(s.decay_modes));
    taken.push_back(std::move(t));
  }

  std::stable_sort(taken.begin(), taken.end(), [](const Taken& x, const Taken& y) {
    if (x.state.a != y.state.a) return x.state.a < y.state.a;
    if (x.state.z != y.state.z) return x.state.z < y.state.z;
    return x.index < y.index;
  });
  std::vector<formats::NuclideProperties> states;
  for (std::size_t i = 0; i < taken.size(); ++i) {
    formats::NuclideProperties& s = taken[i].state;
    bool same_nuclide = i > 0 && states.back().a == s.a && states.back().z == s.z;
    s.state = same_nuclide ? states.back().state + 1 : 0;
    states.push_back(std::move(s));
  }
  return states;
}

int fail(const std::string& message) {
  std::cerr << "convert_nubase: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::cout << kUsage << "\n";
    return 0;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::cout << "convert_nubase " << companions::kVersion << "\n";
    return 0;
  }
  std::string output;
  if (arguments.size() == 3 && arguments[1] == "-o") {
    output = arguments[2];
  } else if (arguments.size() != 1 || arguments[0].starts_with('-')) {
    std::cerr << kUsage << "\n";
    return 2;
  }

  dosfs::FileSystem fs(".");
  dosfs::File in = fs.open_native(arguments[0], dosfs::OpenMode::kRead);
  if (!in.is_open()) return fail("cannot read " + arguments[0] + " (" + in.status().text() + ")");
  dosfs::WholeFile whole = dosfs::read_whole(in);
  if (!whole.status.ok()) {
    return fail("cannot read " + arguments[0] + " (" + whole.status.text() + ")");
  }
  const std::string text = std::move(whole.bytes);

  Summary summary;
  Problems problems;
  std::vector<formats::NuclideProperties> states = convert(text, summary, problems);
  std::string table = formats::encode_nuclide_table(states);

  if (output.empty()) {
    std::cout.write(table.data(), static_cast<std::streamsize>(table.size()));
    std::cout.flush();
    if (!std::cout) return fail("cannot write the standard output");
  } else {
    dosfs::ReplaceFile out;
    dosfs::Status status = out.create_native(fs, output);
    if (status.ok()) status = out.file().write(table);
    if (status.ok()) status = out.commit();
    if (!status.ok()) return fail("cannot write " + output + " (" + status.text() + ")");
  }

  std::size_t ground = 0;
  int most_state = 0;
  for (const formats::NuclideProperties& s : states) {
    if (s.state == 0) ++ground;
    most_state = std::max(most_state, s.state);
  }
  std::cerr << "states " << states.size() << ": ground states " << ground << ", isomers "
            << states.size() - ground << ", highest state " << most_state << "\n"
            << "left out: isobaric analogue states " << summary.analogue << ", refuted "
            << summary.refuted << ", levels without a half-life " << summary.levels << "\n";
  for (const std::string& problem : problems.lines) std::cerr << "warning: " << problem << "\n";
  return 0;
}
