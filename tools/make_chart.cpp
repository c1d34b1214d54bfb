// The command line of okapix-make-chart; see make_chart.h.
#include "tools/make_chart.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

#include "colourings/colourings.h"
#include "common/run_end.h"
#include "common/version.h"
#include "dosfs/read_whole.h"
#include "dosfs/replace_file.h"
#include "formats/chart_file.h"
#include "frame/run_output.h"
#include "nuclides/masses.h"
#include "nuclides/nuclide_table.h"
#include "tools/nuclide_texts.h"
#include "tools/source_writer.h"
#include "tools/tool_output.h"
#include "tools/user_table.h"

namespace tools {
namespace {

using colourings::ChartClass;
using colourings::Colouring;

constexpr std::string_view kName = "okapix-make-chart";

constexpr std::string_view kUsage[] = {
    "usage: okapix-make-chart [--colour-by PROPERTY [--bins B1,B2,...]]",
    "                         [--text PROPERTY|none] [--isomers] [--title TEXT]",
    "                         [--data FILE] [-o FILE]",
    "       okapix-make-chart --csv FILE --value COLUMN (--bins B1,B2,... | --categories)",
    "                         [--text-column COLUMN] ... [-o FILE]",
    "for help, type: okapix-make-chart --help",
};

constexpr std::string_view kHelp[] = {
    "okapix-make-chart: writes a chart source for OKAPIX from the nuclide table",
    "",
    "okapix-make-chart [--colour-by PROPERTY [--bins B1,B2,...]]",
    "                  [--text PROPERTY|none] [--isomers] [--title TEXT]",
    "                  [--data FILE] [-o FILE]",
    "okapix-make-chart --csv FILE --value COLUMN (--bins B1,B2,... | --categories)",
    "                  [--text-column COLUMN | --text PROPERTY|none] [--isomers]",
    "                  [--title TEXT] [--data FILE] [-o FILE]",
    "",
    "  --colour-by PROPERTY  what the colours show, nine legend entries at most:",
    "      decay        the main decay mode (the default): stable, beta-, beta+ or",
    "                   EC, alpha, proton, neutron, fission, isomeric transition, other",
    "      half-life    < 1 ms, 1 ms - 1 s, 1 s - 1 min, 1 min - 1 h, 1 h - 1 d,",
    "                   1 d - 1 y, 1 y - 1 My, >= 1 My, stable (a lower bound is in",
    "                   its class; states of unknown half-life are left out)",
    "      even-odd     Z even N even, Z even N odd, Z odd N even, Z odd N odd",
    "      discovery    before 1900, 1900-1929, 1930-1939, 1940-1949, 1950-1959,",
    "                   1960-1969, 1970-1989, 1990-2009, 2010 and later (states not",
    "                   yet observed are left out)",
    "      spin-parity  spin and parity (the first listed): 0+, 1+ to 3+, >= 4+,",
    "                   1/2+ and 3/2+, >= 5/2+, 0- to 3-, >= 4-, 1/2- and 3/2-,",
    "                   >= 5/2- (states without spin or parity are left out)",
    "      abundance    the isotopic abundance: < 0.1 %, 0.1 - 1 %, 1 - 5 %,",
    "                   5 - 10 %, 10 - 20 %, 20 - 50 %, 50 - 90 %, 90 - 100 %, 100 %",
    "    and what follows from the ground-state masses, in MeV (ground states only;",
    "    --bins B1,B2,... in MeV for other classes):",
    "      binding-energy  B/A: < 5, 5 - 7, 7 - 7.5, 7.5 - 7.75, 7.75 - 8, 8 - 8.25,",
    "                   8.25 - 8.5, 8.5 - 8.7, >= 8.7",
    "      s-n, s-p     S(n), S(p): < 0 (unbound), 0 - 2, 2 - 4, 4 - 6, 6 - 8,",
    "                   8 - 10, 10 - 12, 12 - 15, >= 15",
    "      s-2n, s-2p   S(2n), S(2p): < 0 (unbound), 0 - 4, 4 - 8, 8 - 12, 12 - 16,",
    "                   16 - 20, 20 - 25, 25 - 30, >= 30",
    "      q-alpha      Q(alpha): < 0 (no alpha decay), 0 - 2, 2 - 4, 4 - 5, 5 - 6,",
    "                   6 - 7, 7 - 8, 8 - 10, >= 10",
    "      q-beta-minus Q(beta-): < 0 (no beta- decay), 0 - 1, 1 - 2, 2 - 4, 4 - 6,",
    "                   6 - 8, 8 - 12, 12 - 16, >= 16",
    "      q-ec         Q(EC): < 0 (no EC), 0 - 1.022 (EC alone, below 2 m_e c^2),",
    "                   1.022 - 2, 2 - 4, 4 - 6, 6 - 8, 8 - 12, 12 - 16, >= 16",
    "  --text PROPERTY       each nuclide's text, 14 characters: half-life (the",
    "                        default: 4.463 Gy, 609.8 s, 10# ms from systematics),",
    "                        jpi, discovery, mass-excess (keV), decay, abundance,",
    "                        a quantity of the masses in keV (binding-energy, s-n,",
    "                        ..., q-ec; 28670# from an estimated mass), none",
    "  --isomers             the first isomer of every nuclide too (without it,",
    "                        ground states only)",
    "  --title TEXT          the chart's title, 14 characters at most",
    "  --csv FILE            colour by a column of a table of your own: comma-",
    "                        separated, a header line, the columns A and Z (or Z",
    "                        and N) and optionally state (0 or 1) naming the",
    "                        nuclides",
    "  --value COLUMN        the column to colour by",
    "  --bins B1,B2,...      the classes < B1, B1 to B2, ..., >= the last bin",
    "                        (increasing, 8 bins at most; in MeV with --colour-by",
    "                        of a quantity of the masses)",
    "  --categories          one class for each value, in order of first appearance",
    "                        (9 at most)",
    "  --text-column COLUMN  the nuclides' texts from that column (default: the",
    "                        value as it stands)",
    "  --data FILE           the nuclide table (default: the one installed with the",
    "                        programs, share/tabulon-companions/nuclides.csv)",
    "  -o FILE               write FILE, whole or not at all, not standard output",
    "  --help, -h            this text; --version the version",
    "",
    "Compile the source with OKAPIX against reference tables made from the same",
    "nuclide table by okapix-make-refdata, then look at it with chartview:",
    "",
    "  okapix-make-chart --colour-by half-life --text half-life --isomers \\",
    "      -o personal/halflife.cmp",
    "  OKAPIX halflife",
    "  chartview --html halflife",
    "",
    "A chart file holds about 48 KB of texts: where they would not fit,",
    "okapix-make-chart says so and writes nothing (use --text none, or leave out",
    "--isomers). A nuclide of your table that the nuclide table does not know is",
    "named in a warning and left out.",
    "",
    "Exit status: 0 written, 1 bad data or a file that cannot be read or",
    "written, 2 bad arguments.",
};

struct Options {
  // What --colour-by and --text name, looked up once: the colouring (decay
  // when not given, in the classes of --bins where they are given; none with
  // --csv) and the nuclides' texts (half-life when not given; with --csv,
  // none unless given).
  std::optional<Colouring> colouring;
  const TextKind* text = nullptr;
  bool isomers = false;
  std::optional<std::string> title;
  std::optional<std::string> csv;
  std::optional<std::string> value;
  std::optional<std::string> bins;
  bool categories = false;
  std::optional<std::string> text_column;
  std::optional<std::string> data;
  std::optional<std::string> output;
  std::vector<std::pair<double, std::string>> bin_edges;  // of --bins
};

[[noreturn]] void usage_error(const std::string& message) {
  companions::end_run(message, companions::kExitUsage);
}

// The legend texts of bins: "< 1", "1 - 10", ">= 100", with the unit where
// it fits ("1 - 10 MeV"), shorter where they would not fit.
std::vector<std::string> bin_legends(const std::vector<std::pair<double, std::string>>& bins,
                                     std::string_view unit = {}) {
  auto fit = [unit](const std::string& wide, const std::string& narrow) {
    const std::string with_unit = unit.empty() ? wide : wide + " " + std::string(unit);
    if (with_unit.size() <= formats::kLegendTextSize) return with_unit;
    return wide.size() <= formats::kLegendTextSize ? wide : narrow;
  };
  std::vector<std::string> legends;
  legends.push_back(fit("< " + bins.front().second, "<" + bins.front().second));
  for (std::size_t i = 1; i < bins.size(); ++i) {
    legends.push_back(fit(bins[i - 1].second + " - " + bins[i].second,
                          bins[i - 1].second + "-" + bins[i].second));
  }
  legends.push_back(fit(">= " + bins.back().second, ">=" + bins.back().second));
  return legends;
}

// The bins of --bins: increasing numbers, 8 at most; ends the run with
// status 2 otherwise.
std::vector<std::pair<double, std::string>> parse_bins(const std::string& list) {
  std::vector<std::pair<double, std::string>> bins;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = list.find(',', start);
    std::string text = list.substr(start, comma == std::string::npos ? comma : comma - start);
    std::optional<double> value = parse_number(text);
    if (!value) usage_error("--bins " + list + ": '" + text + "' is no number");
    std::size_t first = text.find_first_not_of(" \t");
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (!bins.empty() && *value <= bins.back().first) {
      usage_error("--bins " + list + ": the bins must increase (" + text + " after " +
                  bins.back().second + ")");
    }
    bins.emplace_back(*value, text);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (bins.size() + 1 > formats::kLegendEntryCount) {
    usage_error("--bins " + list + ": " + std::to_string(bins.size()) + " bins give " +
                std::to_string(bins.size() + 1) + " classes, a chart has " +
                std::to_string(formats::kLegendEntryCount) + " at most");
  }
  return bins;
}

// The colouring of a quantity of the masses in the bins of --bins, typed in
// MeV; ends the run with status 2 for a colouring of another property.
Colouring binned(const Colouring& colouring,
                 const std::vector<std::pair<double, std::string>>& bins) {
  if (!colouring.quantity()) {
    std::string names;
    for (const Colouring& c : colourings::colourings()) {
      if (c.quantity()) names += (names.empty() ? "" : ", ") + std::string(c.name());
    }
    usage_error("--bins goes with --csv FILE or with --colour-by of a quantity of the masses (" +
                names + "), not with --colour-by " + std::string(colouring.name()));
  }
  std::vector<double> edges_kev;
  for (const auto& bin : bins) edges_kev.push_back(bin.first * 1000);
  std::vector<std::string> legends = bin_legends(bins, "MeV");
  std::vector<std::string> colours = colourings::scale_colours(legends.size());
  std::vector<ChartClass> classes;
  for (std::size_t i = 0; i < legends.size(); ++i) classes.push_back({legends[i], colours[i]});
  return colouring.with_bins(std::move(edges_kev), std::move(classes));
}

// found, what option's name names among all (the colourings or the text
// kinds); where it names none, the end of the run with status 2 and the
// names there are.
template <typename Property>
const Property* known(const Property* found, const std::vector<Property>& all,
                      const std::string& name, std::string_view option) {
  if (found != nullptr) return found;
  std::string names;
  for (const Property& p : all) names += (names.empty() ? "" : ", ") + std::string(p.name());
  usage_error("unknown property '" + name + "' for " + std::string(option) + " (" + names + ")");
}

// The options of the arguments; ends the run with status 2 on any that is
// wrong. Help and version are told apart before.
Options parse_options(const std::vector<std::string>& arguments) {
  Options o;
  std::optional<std::string> colour_by;
  std::optional<std::string> text;
  const std::map<std::string_view, std::optional<std::string>*> valued = {
      {"--colour-by", &colour_by}, {"--color-by", &colour_by},
      {"--text", &text},           {"--title", &o.title},
      {"--csv", &o.csv},           {"--value", &o.value},
      {"--bins", &o.bins},         {"--text-column", &o.text_column},
      {"--data", &o.data},         {"-o", &o.output},
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::optional<std::string> inline_value;
    if (std::size_t equals = name.find('=');
        name.starts_with("--") && equals != std::string::npos) {
      inline_value = name.substr(equals + 1);
      name.resize(equals);
    }
    if (name == "--isomers" || name == "--categories") {
      if (inline_value) usage_error(name + " takes no value");
      bool& flag = name == "--isomers" ? o.isomers : o.categories;
      if (flag) usage_error(name + " is given twice");
      flag = true;
      continue;
    }
    auto found = valued.find(name);
    if (found == valued.end()) {
      usage_error(name.starts_with('-') ? "unknown option " + name
                                        : "unexpected argument '" + name + "'");
    }
    if (*found->second) usage_error(name + " is given twice");
    if (inline_value) {
      *found->second = *inline_value;
    } else if (i + 1 < arguments.size()) {
      *found->second = arguments[++i];
    } else {
      usage_error(name + " needs a value");
    }
  }

  if (colour_by) {
    o.colouring = *known(colourings::colouring_named(*colour_by), colourings::colourings(),
                         *colour_by, "--colour-by");
  }
  if (text) o.text = known(text_kind_named(*text), text_kinds(), *text, "--text");
  if (o.csv) {
    if (colour_by) usage_error("--colour-by and --csv: the colours come from one or the other");
    if (!o.value) usage_error("--csv needs --value COLUMN, the column to colour by");
    if (o.bins.has_value() == o.categories) {
      usage_error("--csv needs one of --bins B1,B2,... and --categories");
    }
    if (text && o.text_column) usage_error("--text and --text-column: give one of them");
    if (o.bins) o.bin_edges = parse_bins(*o.bins);
  } else {
    if (!o.colouring) o.colouring = *colourings::colouring_named("decay");
    if (!o.text) o.text = text_kind_named("half-life");
    if (o.bins) o.colouring = binned(*o.colouring, parse_bins(*o.bins));
    const std::pair<const char*, bool> with_csv[] = {{"--value", o.value.has_value()},
                                                     {"--categories", o.categories},
                                                     {"--text-column", o.text_column.has_value()}};
    for (const auto& [option, given] : with_csv) {
      if (given) usage_error(std::string(option) + " goes with --csv FILE");
    }
  }
  if (o.title) {
    if (o.title->empty()) usage_error("--title: the title is empty");
    if (o.title->size() > formats::kTitleTextSize) {
      usage_error("--title: '" + *o.title + "' is longer than " +
                  std::to_string(formats::kTitleTextSize) + " characters");
    }
    if (o.title->starts_with('*')) {
      usage_error("--title: a title cannot begin with '*' (a comment in a chart source)");
    }
    for (char c : *o.title) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
        usage_error("--title: only printable ASCII characters, please");
      }
    }
  }
  return o;
}

// "Sn-120", "Ta-180m", "Ta-180 state 2".
std::string nuclide_name(const formats::NuclideProperties& s) {
  std::string name = s.symbol + "-" + std::to_string(s.a);
  if (s.state == 1) name += "m";
  if (s.state > 1) name += " state " + std::to_string(s.state);
  return name;
}

// The whole file of a path of this system, or the end of the run.
std::string read_file(dosfs::FileSystem& fs, const std::string& path) {
  std::filesystem::path host = std::filesystem::path(path);
  dosfs::File file =
      fs.open_native(host.is_relative() ? fs.root() / host : host, dosfs::OpenMode::kRead);
  dosfs::WholeFile whole;
  if (file.is_open()) whole = dosfs::read_whole(file);
  const dosfs::Status& status = file.is_open() ? whole.status : file.status();
  if (!status.ok()) {
    std::string reason = whole.cut_short ? "it changed while it was read" : status.text();
    companions::end_run("cannot read " + path + " (" + reason + ")");
  }
  return std::move(whole.bytes);
}

struct Chart {
  std::vector<ChartClass> classes;
  std::vector<DataLine> lines;
  std::string colour_about;
  std::string text_about;
};

DataLine line_of(const formats::NuclideProperties& s, int legend, std::string text) {
  return DataLine{s.a, s.z, s.state, legend, std::move(text)};
}

Chart chart_of_table(const Options& o, const nuclides::NuclideTable& table,
                     const nuclides::MassTable& masses) {
  const Colouring& colouring = *o.colouring;
  const TextKind& text = *o.text;
  Chart chart;
  chart.classes = colouring.classes();
  chart.colour_about = colouring.about();
  chart.text_about = text.about();
  for (const formats::NuclideProperties& s : table.states()) {
    if (s.state > (o.isomers ? 1 : 0)) continue;
    int k = colouring.class_of(s, masses);
    if (k == 0) continue;
    chart.lines.push_back(line_of(s, k, text.text(s, masses)));
  }
  return chart;
}

// The chart of the rows of the user's table (--csv).
Chart chart_of_user_table(const Options& o, const nuclides::NuclideTable& table,
                          const nuclides::MassTable& masses, const std::vector<UserRow>& rows,
                          std::ostream& err) {
  const std::string& file = *o.csv;
  auto warn = [&](const UserRow& row, const std::string& what) {
    err << kName << ": warning: " << file << ", line " << row.line << ": " << what << "\n";
  };

  const std::vector<std::pair<double, std::string>>& bins = o.bin_edges;
  std::vector<std::string> categories;
  const TextKind* text = o.text;

  // Each state once, the first row naming it; in the table's order.
  std::map<const formats::NuclideProperties*, std::pair<const UserRow*, int>> taken;
  std::size_t isomers_left_out = 0;
  for (const UserRow& row : rows) {
    const formats::NuclideProperties* s = table.find(row.z, row.n, row.state);
    if (s == nullptr) {
      warn(row, "Z " + std::to_string(row.z) + ", N " + std::to_string(row.n) + ", state " +
                    std::to_string(row.state) + " is not in the nuclide table; left out");
      continue;
    }
    if (row.state > 1) {
      warn(row,
           nuclide_name(*s) + ": a chart shows ground states and first isomers only; left out");
      continue;
    }
    if (row.state == 1 && !o.isomers) {
      ++isomers_left_out;
      continue;
    }
    if (auto first = taken.find(s); first != taken.end()) {
      warn(row, nuclide_name(*s) + " again (line " + std::to_string(first->second.first->line) +
                    " is taken); left out");
      continue;
    }
    if (row.value.empty()) {
      warn(row, nuclide_name(*s) + " has no value in column " + *o.value + "; left out");
      continue;
    }
    int k = 0;
    if (o.bins) {
      std::optional<double> value = parse_number(row.value);
      if (!value) {
        companions::end_run(file + ", line " + std::to_string(row.line) + ", column " + *o.value +
                            ": '" + row.value + "' is no number");
      }
      k = 1;
      for (const auto& bin : bins) {
        if (*value >= bin.first) ++k;
      }
    } else {
      std::size_t i = 0;
      while (i < categories.size() && categories[i] != row.value) ++i;
      if (i == categories.size()) categories.push_back(row.value);
      k = static_cast<int>(i) + 1;
    }
    taken.emplace(s, std::pair(&row, k));
  }
  if (isomers_left_out > 0) {
    err << kName << ": warning: " << file << ": " << isomers_left_out
        << " isomers (state 1) left out; give --isomers to chart them\n";
  }
  if (categories.size() > formats::kLegendEntryCount) {
    companions::end_run(file + ", column " + *o.value + ": " + std::to_string(categories.size()) +
                        " categories, more than the " + std::to_string(formats::kLegendEntryCount) +
                        " entries of a chart's legend (use --bins, or fewer categories)");
  }
  if (taken.empty()) {
    companions::end_run(file +
                        " names no nuclide of the nuclide table with a value: nothing to chart");
  }

  Chart chart;
  chart.colour_about = *o.value;
  chart.text_about = text ? std::string(text->about()) : o.text_column.value_or(*o.value);
  if (o.bins) {
    std::vector<std::string> legends = bin_legends(bins);
    std::vector<std::string> colours = colourings::scale_colours(legends.size());
    for (std::size_t i = 0; i < legends.size(); ++i)
      chart.classes.push_back({legends[i], colours[i]});
  } else {
    std::vector<std::string> colours = colourings::contrast_colours(categories.size());
    for (std::size_t i = 0; i < categories.size(); ++i) {
      chart.classes.push_back({categories[i], colours[i]});
    }
  }
  for (const formats::NuclideProperties& s : table.states()) {
    auto found = taken.find(&s);
    if (found == taken.end()) continue;
    const UserRow& row = *found->second.first;
    std::string line_text = text ? text->text(s, masses) : o.text_column ? row.text : row.value;
    chart.lines.push_back(line_of(s, found->second.second, line_text));
  }
  return chart;
}

std::string file_name(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

std::string make_source(const Options& o, const Chart& chart) {
  ChartSourceText source;
  const bool nubase = !o.data.has_value();
  source.comments.push_back("Chart of the nuclides, colour: " + chart.colour_about +
                            ", text: " + chart.text_about + ".");
  if (nubase) {
    source.comments.push_back("Nuclide data: NUBASE2020, F.G. Kondev et al.,");
    source.comments.push_back("Chinese Physics C 45 (2021) 030001.");
  }
  source.comments.push_back(
      "Made by okapix-make-chart. Data lines: A, Z, state, colour digit, text.");
  source.headers = {nubase ? std::string("NUBASE2020") : "data: " + file_name(*o.data),
                    "colour: " + chart.colour_about,
                    "text: " + chart.text_about,
                    o.isomers ? "ground states, isomers" : "ground states",
                    o.csv ? "from: " + file_name(*o.csv) : "",
                    ""};
  if (o.title) {
    source.title = *o.title;
  } else if (o.csv) {
    source.title = *o.value;
  } else {
    source.title = o.colouring->title();
  }
  source.classes = chart.classes;
  source.lines = chart.lines;
  return compose_chart_source(source);
}

int make_chart(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               dosfs::FileSystem& fs) {
  Options o = parse_options(arguments);
  if (o.isomers && o.colouring && o.colouring->quantity()) {
    // The quantities of the masses are those of ground states: no isomer
    // has a class in them.
    err << kName << ": warning: " << nuclides::mass_quantity_name(*o.colouring->quantity()).label
        << " is a quantity of ground states: --isomers charts no isomer\n";
    o.isomers = false;
  }
  // The inputs first (the nuclide table, the user's table), then the chart
  // made of them, then the source written.
  nuclides::LoadedTable loaded =
      nuclides::load_table(fs, o.data ? std::optional<std::filesystem::path>(*o.data)
                                      : std::optional<std::filesystem::path>());
  if (!loaded.error.empty()) companions::end_run(loaded.error);
  const nuclides::NuclideTable& table = loaded.table;
  const nuclides::MassTable masses(table);
  std::vector<UserRow> rows;
  if (o.csv) {
    rows = read_user_table(*o.csv, read_file(fs, *o.csv), UserColumns{*o.value, o.text_column});
  }

  Chart chart =
      o.csv ? chart_of_user_table(o, table, masses, rows, err) : chart_of_table(o, table, masses);
  TextRoom room = text_room(table.states().size(), chart.lines);
  if (!room.fits) {
    std::string instead;
    if (o.text == nullptr || !o.text->none()) instead = "--text none";
    if (o.isomers) instead += std::string(instead.empty() ? "" : ", or ") + "no --isomers";
    companions::end_run("the texts of " + std::to_string(chart.lines.size()) + " nuclides take " +
                        std::to_string(room.needed) + " bytes, more than the " +
                        std::to_string(room.room) + " a chart file of " +
                        std::to_string(table.states().size()) +
                        " states has for them, and OKAPIX would refuse the source" +
                        (instead.empty() ? "" : "; use " + instead) + ". Nothing written.");
  }

  std::string source = make_source(o, chart);
  if (o.output) {
    frame::RunOutput output(kOutputTexts);
    output.name(*o.output, fs.root() / *o.output);
    output.write_whole(fs, source);
    out << *o.output << " written: " << chart.lines.size() << " nuclides\n";
  } else {
    out << source;
  }
  return companions::kExitOk;
}

}  // namespace

int run_make_chart(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   dosfs::FileSystem& fs) {
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      for (std::string_view line : kHelp) out << line << "\n";
      return companions::kExitOk;
    }
  }
  for (const std::string& argument : arguments) {
    if (argument == "--version") {
      out << kName << " " << companions::kVersion << "\n";
      return companions::kExitOk;
    }
  }
  try {
    return make_chart(arguments, out, err, fs);
  } catch (const companions::RunEnd& end) {
    err << kName << ": " << end.message << "\n";
    if (end.status == companions::kExitUsage) {
      for (std::string_view line : kUsage) err << line << "\n";
    }
    return end.status;
  }
}

}  // namespace tools
