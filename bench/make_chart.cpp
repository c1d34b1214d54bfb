// bench_make_chart realistic|full DATA_DIR [--name NAME] [--size-mib N]
//                  [--records N] [--nuclides CSV]
//
// Writes a host data directory for timing the chart compile: the reference
// tables Refdata/Col2.if1, Refdata/Fat.if1 and Refdata/Check.if1, an empty
// IFILES/, and the chart source personal/NAME.cmp (NAME is "bench" by
// default).
//
//  - realistic: one record for every nuclide state of the NUBASE2020 table,
//    and a chart source that names each of them once, coloured by decay mode,
//    with a short text ("C12", "Ta180m"), plus a few repeated lines and lines
//    that match nothing;
//  - full: a synthetic table of formats::kMaxNuclideStates records
//    (--records), the most a chart file can give slots below its 64 KiB
//    limit, spread over A = 1 to 298
//    along the valley of stability, and a chart source that names every state
//    once, each line followed now and then by a repeat of an earlier state or
//    a line that matches nothing.
//
// Texts stay within the room the 64 KiB chart leaves for them behind the slot
// table: in the full table that is a single byte, so there every state is
// named by a line that ends with a lone LF right after its colour digit
// (looked up and taken, but without a text); a smaller table gives as many
// states as fit a 1-blank text (a line ending in CR LF after the digit).
//
// --size-mib pads the source to that size with more repeats and lines that
// match nothing, which assign nothing: the chart file stays the same.
//
// Prints one line on standard output: the record count, the source size and
// the number of nuclides the compile assigns ("assigned K"). The same
// arguments give the same bytes on every machine.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support.h"
#include "formats/chart_file.h"
#include "formats/nuclide_table.h"
#include "formats/reference_tables.h"

namespace {

constexpr int kMostRecords = static_cast<int>(formats::kMaxNuclideStates);
// The synthetic table ends at A = 298, so that Fat.if1 holds A = 0 to 298 and
// the entry past the last mass number within the entries that are read.
constexpr int kLastSyntheticA = 298;
static_assert(kLastSyntheticA + 2 <= static_cast<int>(formats::kMassIndexCapacity));

struct State {
  int z = 0;
  int n = 0;
  int state = 0;
  int colour = 0;    // colour digit of the data line, 0 to 9
  std::string text;  // text of the data line naming it first
  int a() const { return z + n; }
};

bool by_table_order(const State& x, const State& y) {
  if (x.a() != y.a()) return x.a() < y.a();
  if (x.z != y.z) return x.z < y.z;
  if (x.n != y.n) return x.n < y.n;
  return x.state < y.state;
}

struct Options {
  bool realistic = false;
  std::string data_dir;
  std::string name = "bench";
  long size_mib = 0;
  long records = kMostRecords;
  std::string nuclides;
};

Options parse(int argc, char** argv) {
  if (argc < 3) {
    bench::fail(
        "usage: bench_make_chart realistic|full DATA_DIR [--name NAME] [--size-mib N] "
        "[--records N] [--nuclides CSV]");
  }
  Options options;
  std::string_view mode = argv[1];
  if (mode != "realistic" && mode != "full") bench::fail("unknown table: " + std::string(mode));
  options.realistic = mode == "realistic";
  options.data_dir = argv[2];
  for (int i = 3; i < argc; i += 2) {
    std::string_view option = argv[i];
    if (i + 1 >= argc) bench::fail("missing value after " + std::string(option));
    std::string_view value = argv[i + 1];
    if (option == "--name") {
      options.name = value;
    } else if (option == "--size-mib") {
      options.size_mib = bench::parse_number(value, "size in MiB");
    } else if (option == "--records") {
      options.records = bench::parse_number(value, "record count");
    } else if (option == "--nuclides") {
      options.nuclides = value;
    } else {
      bench::fail("unknown option " + std::string(option));
    }
  }
  if (options.records < 1 || options.records > kMostRecords) {
    bench::fail("the record count must be 1 to " + std::to_string(kMostRecords));
  }
  return options;
}

// The colour digit for a decay mode, after the legend of the realistic chart;
// 0 (legend entry 9) for modes it does not name.
int colour_of_decay(const std::string& decay) {
  if (decay == "stable") return 1;
  if (decay == "B-" || decay == "2B-") return 2;
  if (decay == "B+" || decay == "EC" || decay == "B") return 3;
  if (decay == "A") return 4;
  if (decay == "SF") return 5;
  if (decay == "p" || decay == "2p" || decay == "3p") return 6;
  if (decay == "n" || decay == "2n") return 7;
  if (decay == "IT") return 8;
  return 0;
}

std::vector<State> realistic_table(const std::string& csv) {
  static constexpr std::string_view kIsomerMarks = " mnpqrx";
  std::vector<State> table;
  for (const formats::NuclideProperties& nuclide : bench::read_nuclides(
           csv.empty() ? bench::default_nuclides_csv() : std::filesystem::path(csv))) {
    State state{nuclide.z, nuclide.n, nuclide.state, colour_of_decay(nuclide.decay), ""};
    state.text = nuclide.symbol + std::to_string(nuclide.a);
    if (nuclide.state > 0)
      state.text.push_back(kIsomerMarks[static_cast<std::size_t>(nuclide.state)]);
    table.push_back(std::move(state));
  }
  std::stable_sort(table.begin(), table.end(), by_table_order);
  return table;
}

// records states over A = 1 to 298: about the same number for every A (fewer
// where A is too small to hold them, made up at the next A), taken outward
// from the valley of stability; one pair (Z, N) in ten has a second isomer
// (state 2), three in ten a first one.
std::vector<State> synthetic_table(int records) {
  std::vector<State> table;
  long carry = 0;
  for (int a = 1; a <= kLastSyntheticA; ++a) {
    long want = static_cast<long>(records) * a / kLastSyntheticA -
                static_cast<long>(records) * (a - 1) / kLastSyntheticA + carry;
    double valley = a / (2.0 + 0.0155 * std::pow(a, 2.0 / 3.0));
    std::vector<int> zs;
    for (int z = 1; z <= std::min(a, 255); ++z) {
      if (a - z <= 255) zs.push_back(z);
    }
    std::stable_sort(zs.begin(), zs.end(), [valley](int x, int y) {
      return std::fabs(x - valley) < std::fabs(y - valley);
    });
    std::vector<State> group;
    for (int z : zs) {
      int n = a - z;
      int kind = static_cast<int>((static_cast<unsigned>(z) * 2654435761u + n * 40503u) % 10u);
      int states = 1 + (kind >= 7 ? 1 : 0) + (kind == 9 ? 1 : 0);
      for (int s = 0; s < states && static_cast<long>(group.size()) < want; ++s) {
        group.push_back(State{z, n, s, (z + n + s) % 10, ""});
      }
    }
    carry = want - static_cast<long>(group.size());
    std::sort(group.begin(), group.end(), by_table_order);
    table.insert(table.end(), group.begin(), group.end());
  }
  if (carry != 0) bench::fail("the synthetic table does not fill up");
  return table;
}

void write_reference_tables(const std::string& dir, const std::vector<State>& table) {
  bench::write_file(dir + "/Refdata/Col2.if1", formats::encode_col2_of(table));

  // The first record of every mass number from 0 on, and one entry past the
  // last mass number.
  int last_a = table.back().a();
  if (last_a + 2 > static_cast<int>(formats::kMassIndexCapacity)) {
    bench::fail("the table's mass numbers do not fit Fat.if1");
  }
  std::vector<std::int16_t> first;
  std::size_t next = 0;
  for (int a = 0; a <= last_a + 1; ++a) {
    while (next < table.size() && table[next].a() < a) ++next;
    first.push_back(static_cast<std::int16_t>(next));
  }
  bench::write_file(dir + "/Refdata/Fat.if1", formats::encode_fat(first));
  bench::write_file(dir + "/Refdata/Check.if1",
                    formats::encode_check_file(formats::CheckFile{{'C', 'K'}, {{'\x5A', '\xA5'}}}));
  std::error_code error;
  std::filesystem::create_directories(dir + "/IFILES", error);
}

std::string number3(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", value);
  return text;
}

// A data line: A, Z, state and colour digit in columns 0, 4, 8 and 10, the
// text from column 12, then the line end.
std::string data_line(int a, int z, int state, int colour, std::string_view text,
                      std::string_view end = "\r\n") {
  std::string line =
      number3(a) + " " + number3(z) + " " + std::to_string(state) + " " + std::to_string(colour);
  if (!text.empty()) line.append(" ").append(text);
  return line.append(end);
}

class SourceWriter {
 public:
  SourceWriter(const Options& options, const std::vector<State>& table)
      : options_(options),
        table_(table),
        out_(options.data_dir + "/personal/" + options.name + ".cmp"),
        present_(formats::kMassIndexCapacity * kZCount * kStateCount, false) {
    for (const State& state : table) present_[key(state.a(), state.z, state.state)] = true;
  }

  void write() {
    header_block();
    const long room = static_cast<long>(formats::kChartAddressLimit) -
                      static_cast<long>(formats::chart_slot_offset(table_.size()));
    const long namings =
        std::count_if(table_.begin(), table_.end(), [](const State& s) { return s.state <= 1; });
    // The full table's namings carry no text but for as many 1-blank texts
    // as fit, spread evenly over them.
    constexpr long kBlankText = 1 + formats::kNuclideTextEndSize;
    const long blank_texts = options_.realistic ? 0 : std::min(namings, room / kBlankText);
    long text_bytes = 0;
    long assigned = 0;
    long naming = 0;
    std::size_t written = 0;
    for (const State& state : table_) {
      if (state.state > 1) {
        // A state above 1 cannot be named: the line is skipped unread.
        out_.append(data_line(state.a(), state.z, state.state, state.colour, state.text));
      } else if (options_.realistic) {
        out_.append(data_line(state.a(), state.z, state.state, state.colour, state.text));
        text_bytes += static_cast<long>(state.text.size() + formats::kNuclideTextEndSize);
        ++assigned;
      } else {
        bool text = (naming + 1) * blank_texts / namings > naming * blank_texts / namings;
        ++naming;
        out_.append(
            data_line(state.a(), state.z, state.state, state.colour, "", text ? "\r\n" : "\n"));
        if (text) {
          text_bytes += kBlankText;
          ++assigned;
        }
      }
      ++written;
      extras(written, options_.realistic ? 0.03 : 0.25);
    }
    if (text_bytes > room) bench::fail("the texts do not fit below 64 KiB");
    const std::size_t size = static_cast<std::size_t>(options_.size_mib) << 20;
    while (out_.size() < size) extras(written, 1.0);
    out_.close();
    std::printf("records %zu, source %zu bytes, assigned %ld\n", table_.size(), out_.size(),
                assigned);
  }

 private:
  static constexpr std::size_t kZCount = formats::kMaxRecordNumber + 1;
  static constexpr std::size_t kStateCount = formats::kMaxRecordState + 1;
  static std::size_t key(int a, int z, int state) {
    return (static_cast<std::size_t>(a) * kZCount + static_cast<std::size_t>(z)) * kStateCount +
           static_cast<std::size_t>(state);
  }

  void header_block() {
    out_.append("* Chart source for timing the chart compile\r\n");
    out_.append(options_.realistic ? "-NUBASE2020 nuclide states\r\n"
                                   : "-Synthetic full table\r\n");
    out_.append("-by decay mode\r\n");
    for (int i = 0; i < 4; ++i) out_.append("-\r\n");
    out_.append(options_.realistic ? "NUBASE2020\r\n" : "Full table\r\n");
    static constexpr std::string_view kColours[9] = {"1 BLACK",  "2 BLUE",        "3 RED",
                                                     "4 YELLOW", "5 green",       "6 Orange",
                                                     "7 ROSE",   "8 GREEN LIGHT", "9 WHITE"};
    static constexpr std::string_view kLegend[9] = {"1 stable",  "2 beta minus", "3 beta plus, EC",
                                                    "4 alpha",   "5 fission",    "6 proton",
                                                    "7 neutron", "8 isomeric",   "9 other"};
    for (std::string_view line : kColours) out_.append(std::string(line) + "\r\n");
    out_.append("\r\n");
    for (std::string_view line : kLegend) out_.append(std::string(line) + "\r\n");
  }

  // With the given chance, a line that assigns nothing: mostly a repeat of
  // one of the first `named` states of the table, named before and so looked
  // up in vain, else a pair that the table does
  // not hold, a state above 1, a mass number out of range, a comment, or a
  // line of blanks.
  void extras(std::size_t named, double chance) {
    if (static_cast<double>(random_.next() % 1000) >= chance * 1000) return;
    int kind = random_.between(0, 19);
    if (kind < 10 && named > 0) {
      const State& state = table_[random_.next() % named];
      if (state.state <= 1) {
        std::string text = state.z >= 1 && state.z <= bench::kLastElement
                               ? std::string(bench::element_name(state.z))
                               : std::string("again");
        out_.append(data_line(state.a(), state.z, state.state, random_.between(0, 9), text));
        return;
      }
    }
    if (kind < 14) {
      for (int tries = 0; tries < 100; ++tries) {
        int a = random_.between(1, 298);
        int z = random_.between(1, std::min(a, 120));
        int state = random_.between(0, 1);
        if (!present_[key(a, z, state)]) {
          out_.append(data_line(a, z, state, random_.between(0, 9), "not in table"));
          return;
        }
      }
    }
    switch (kind) {
      case 14:
      case 15:
        out_.append(data_line(random_.between(1, 298), random_.between(1, 100),
                              random_.between(2, 9), 1, "higher state"));
        break;
      case 16:
        out_.append(
            data_line(random_.between(300, 999), random_.between(1, 118), 0, 2, "beyond A"));
        break;
      case 17:
        out_.append(data_line(random_.between(1, 50), random_.between(51, 99), 0, 3, "Z above A"));
        break;
      case 18:
        out_.append("* a comment between data lines\r\n");
        break;
      default:
        out_.append("            \r\n");
        break;
    }
  }

  const Options& options_;
  const std::vector<State>& table_;
  bench::OutputFile out_;
  std::vector<bool> present_;
  bench::Random random_{0xC4A27u};
};

}  // namespace

int main(int argc, char** argv) {
  Options options = parse(argc, argv);
  std::vector<State> table = options.realistic ? realistic_table(options.nuclides)
                                               : synthetic_table(static_cast<int>(options.records));
  write_reference_tables(options.data_dir, table);
  SourceWriter(options, table).write();
  return 0;
}
