// okapix-make-refdata: builds the host's reference files for the chart
// compiler from the nuclide table, and optionally a chart source that
// colours every nuclide by its main decay mode.
//
//   okapix-make-refdata [--data FILE] REFDATA_DIR [CHART_SOURCE]
//
// The nuclide table is the installed one (nuclides/nuclide_table.h) unless
// --data names another. Written into REFDATA_DIR, in the layouts of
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
// Every file is written whole or not at all, and the files are one set:
// none is replaced unless all could be written, and where one cannot be put
// in place after others were, those are put back as they were (or, where
// that fails too, the message names them). Exit status 0 on success, 1 with
// a message on standard error when a file cannot be read or written, 2 for
// bad arguments.
#include "tools/make_refdata.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "colourings/colourings.h"
#include "common/fill.h"
#include "common/run_end.h"
#include "common/shown_text.h"
#include "common/version.h"
#include "dosfs/host_text.h"
#include "dosfs/read_whole.h"
#include "dosfs/replace_file.h"
#include "formats/chart_file.h"
#include "formats/little_endian.h"
#include "formats/reference_tables.h"
#include "frame/run_output.h"
#include "nuclides/nuclide_table.h"
#include "nuclides/properties.h"
#include "tools/tool_output.h"

namespace tools {
namespace {

constexpr std::string_view kName = "okapix-make-refdata";

constexpr std::string_view kUsage[] = {
    "usage: okapix-make-refdata [--data FILE] REFDATA_DIR [CHART_SOURCE]",
    "for help, type: okapix-make-refdata --help",
};

constexpr std::string_view kHelp[] = {
    "okapix-make-refdata: stand-in reference tables for OKAPIX, from the nuclide table",
    "",
    "okapix-make-refdata [--data FILE] REFDATA_DIR [CHART_SOURCE]",
    "",
    "Writes Col2.if1, Fat.if1 and Check.if1 into the folder REFDATA_DIR (which",
    "must exist): one record for every nuclide state of the nuclide table,",
    "ordered by A, Z, N and state, the first record of every mass number, and",
    "the record count with the sum that every chart file made against them",
    "ends with. With CHART_SOURCE it also writes a chart source with every",
    "ground state and first isomer, coloured by its main decay mode, with its",
    "half-life as text (the example chart).",
    "",
    "  --data FILE   the nuclide table (default: the one installed with the",
    "                programs, share/tabulon-companions/nuclides.csv)",
    "  --help, -h    this text; --version the version",
    "",
    "TABULON's own reference files are not part of these programs: these are",
    "realistic stand-ins, made from NUBASE2020, for tests and examples. Every",
    "file is written whole or not at all, and the files are one set: none is",
    "replaced unless all could be written, and where one cannot be put in place",
    "after others were, those are put back (or the message names them).",
    "",
    "Exit status: 0 written, 1 a file that cannot be read or written, 2 bad",
    "arguments.",
};

// The largest A that Fat.if1 has an entry for.
constexpr int kMaxMassNumber = static_cast<int>(formats::kMassIndexCapacity) - 1;

using formats::NuclideProperties;

// The messages of a run, beside the failures to write (tool_output.h).
constexpr std::string_view kOutOfRange =
    "{table}: A {a}, Z {z}, state {state} is out of range for the host's tables (A up to {most_a}, "
    "Z and N up to {most_number}, state up to {most_state})";
constexpr std::string_view kTooManyStates =
    "{table}: {count} states, more than the {most} a chart file can address";
constexpr std::string_view kNoDirectory = "no REFDATA_DIR given";
constexpr std::string_view kTooManyArguments = "too many arguments";
// Added to the first failure to write where REFDATA_DIR looks like a table,
// as the command line of old took the table first.
constexpr std::string_view kTableFirst =
    "; the nuclide table is given with --data FILE, before REFDATA_DIR";

[[noreturn]] void fail(const std::string& message) { companions::end_run(message); }

// The states of the table, checked against what the host's tables hold and
// ordered by A, Z, N and state.
std::vector<NuclideProperties> reference_states(const nuclides::NuclideTable& table,
                                                const std::filesystem::path& path) {
  std::vector<NuclideProperties> states = table.states();
  for (const NuclideProperties& s : states) {
    if (s.a > kMaxMassNumber || s.z > formats::kMaxRecordNumber ||
        s.n > formats::kMaxRecordNumber || s.state > formats::kMaxRecordState) {
      fail(companions::fill(kOutOfRange, {{"table", companions::shown_text(dosfs::path_text(path))},
                                          {"a", s.a},
                                          {"z", s.z},
                                          {"state", s.state},
                                          {"most_a", kMaxMassNumber},
                                          {"most_number", formats::kMaxRecordNumber},
                                          {"most_state", formats::kMaxRecordState}}));
    }
  }
  if (states.size() > formats::kMaxNuclideStates) {
    fail(
        companions::fill(kTooManyStates, {{"table", companions::shown_text(dosfs::path_text(path))},
                                          {"count", states.size()},
                                          {"most", formats::kMaxNuclideStates}}));
  }
  std::sort(states.begin(), states.end(),
            [](const NuclideProperties& x, const NuclideProperties& y) {
              return std::tie(x.a, x.z, x.n, x.state) < std::tie(y.a, y.z, y.n, y.state);
            });
  return states;
}

std::string make_fat(const std::vector<NuclideProperties>& states) {
  std::vector<std::int16_t> first;
  int largest = states.empty() ? 0 : states.back().a;
  std::size_t index = 0;
  for (int a = 0; a <= largest; ++a) {
    while (index < states.size() && states[index].a < a) ++index;
    first.push_back(static_cast<std::int16_t>(index));
  }
  return formats::encode_fat(first);
}

std::string make_check(const std::vector<NuclideProperties>& states, const std::string& col2) {
  unsigned sum = 0;
  for (char c : col2) sum += static_cast<unsigned char>(c);
  formats::CheckFile check;
  check.leading = formats::u16_le(static_cast<std::uint16_t>(states.size()));
  check.trailer.bytes = formats::u16_le(static_cast<std::uint16_t>(sum & 0xFFFF));
  return formats::encode_check_file(check);
}

// A half-life in seconds as three significant digits and a unit ("min" for
// the minute).
std::string format_half_life(const NuclideProperties& state) {
  std::optional<double> known = nuclides::half_life_seconds(state);
  if (!known) return "unknown";
  if (std::isinf(*known)) return "stable";
  const double seconds = *known;
  std::span<const nuclides::TimeUnit> units = nuclides::time_units();
  std::size_t u = 0;
  while (u + 1 < units.size() && seconds / units[u].seconds < 1.0) ++u;
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", seconds / units[u].seconds);
  if (std::strtod(text, nullptr) >= 1000.0 && u > 0) {
    --u;  // rounded up into the next unit
    std::snprintf(text, sizeof text, "%.3g", seconds / units[u].seconds);
  }
  return std::string(text) + " " + (units[u].name == "m" ? "min" : std::string(units[u].name));
}

std::string make_chart_source(const std::vector<NuclideProperties>& states) {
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
  for (const NuclideProperties& s : states) {
    if (s.state > 1) continue;
    char line[64];
    std::snprintf(line, sizeof line, "%03d %03d %d %d %s\r\n", s.a, s.z, s.state,
                  colourings::decay_class(s.decay), format_half_life(s).c_str());
    out += line;
  }
  return out;
}

// A failure to put one file of the set in place after others were: the
// older files of those could not be put back either.
constexpr std::string_view kSetBroken =
    "{failure}; {new} {are} new, beside the older {old}: the files do not go together, run "
    "okapix-make-refdata again";

struct Output {
  std::filesystem::path path;
  std::string bytes;
};

// The file at a place before the run: none, its bytes, or one that could
// not be read (and so cannot be put back).
struct Older {
  bool present = false;
  bool readable = false;
  std::string bytes;
};

Older older_file(dosfs::FileSystem& fs, const std::filesystem::path& place) {
  Older older;
  dosfs::File file = fs.open_native(place, dosfs::OpenMode::kRead);
  if (!file.is_open()) {
    const int error = file.status().error_number();
    older.present = error != ENOENT && error != ENOTDIR;
    return older;
  }
  older.present = true;
  dosfs::WholeFile whole = dosfs::read_whole(file);
  older.readable = whole.status.ok();
  older.bytes = std::move(whole.bytes);
  return older;
}

// Puts the older file back at place (or removes the new one where there
// was none); false where that fails.
bool put_back(dosfs::FileSystem& fs, const std::filesystem::path& place, const Older& older) {
  if (!older.present) return fs.remove(place).ok();
  if (!older.readable) return false;
  dosfs::ReplaceFile file;
  dosfs::Status status = file.create_at(fs, place);
  if (status.ok()) status = file.file().write(older.bytes);
  if (status.ok()) status = file.commit();
  return status.ok();
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  }
  return list;
}

// Writes every output to its temporary, then puts them all in place: a
// failure before the first is in place leaves every older file as it was;
// one after it puts back the older files of those in place, and names those
// it could not put back.
void write_outputs(dosfs::FileSystem& fs, const std::vector<Output>& outputs,
                   const std::filesystem::path& table, const std::string& old_usage_hint) {
  std::vector<frame::RunOutput> places(outputs.size(), frame::RunOutput(tools::kOutputTexts));
  std::vector<Older> older;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    places[i].name(companions::shown_text(dosfs::path_text(outputs[i].path)),
                   fs.root() / outputs[i].path);
    places[i].refuse_writing_over({{table.is_relative() ? fs.root() / table : table,
                                    companions::shown_text(dosfs::path_text(table))}});
    older.push_back(older_file(fs, places[i].place()));
  }
  std::vector<dosfs::ReplaceFile> files(outputs.size());
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    dosfs::Status status = files[i].create_at(fs, places[i].place());
    if (status.ok()) status = files[i].file().write(outputs[i].bytes);
    if (!status.ok()) fail(places[i].cannot_write(status) + (i == 0 ? old_usage_hint : ""));
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const dosfs::Status status = files[i].commit();
    if (status.ok()) continue;
    std::vector<std::string> new_ones;
    std::vector<std::string> old_ones;
    for (std::size_t j = 0; j < outputs.size(); ++j) {
      const bool is_new = j < i && !put_back(fs, places[j].place(), older[j]);
      (is_new ? new_ones : old_ones).push_back(places[j].shown());
    }
    if (new_ones.empty()) fail(places[i].cannot_write(status));
    fail(companions::fill(kSetBroken, {{"failure", places[i].cannot_write(status)},
                                       {"new", listed(new_ones)},
                                       {"are", new_ones.size() == 1 ? "is" : "are"},
                                       {"old", listed(old_ones)}}));
  }
}

}  // namespace

int run_make_refdata(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err, dosfs::FileSystem& fs) {
  std::optional<std::filesystem::path> data;
  std::vector<std::string> places;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      for (std::string_view line : kHelp) out << line << "\n";
      return companions::kExitOk;
    }
    if (argument == "--version") {
      out << companions::fill(kVersionLine, {{"program", kName}, {"version", companions::kVersion}})
          << "\n";
      return companions::kExitOk;
    }
  }
  try {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      const std::string& argument = arguments[i];
      if (argument == "--data" || argument.starts_with("--data=")) {
        if (data)
          companions::end_run(companions::fill(kGivenTwice, {{"option", "--data"}}),
                              companions::kExitUsage);
        if (argument != "--data") {
          data = dosfs::host_path(argument.substr(7));
        } else if (i + 1 < arguments.size()) {
          data = dosfs::host_path(arguments[++i]);
        } else {
          companions::end_run(companions::fill(kNeedsValue, {{"option", "--data"}}),
                              companions::kExitUsage);
        }
      } else if (argument.starts_with('-') && argument != "-") {
        companions::end_run(
            companions::fill(kUnknownOption, {{"option", companions::shown_text(argument)}}),
            companions::kExitUsage);
      } else {
        places.push_back(argument);
      }
    }
    if (places.empty() || places.size() > 2) {
      companions::end_run(std::string(places.empty() ? kNoDirectory : kTooManyArguments),
                          companions::kExitUsage);
    }

    nuclides::LoadedTable loaded = nuclides::load_table(fs, data);
    if (!loaded.error.empty()) fail(loaded.error);
    std::vector<NuclideProperties> states = reference_states(loaded.table, loaded.path);

    const std::filesystem::path directory = dosfs::host_path(places[0]);
    std::string col2 = formats::encode_col2_of(states);
    std::vector<Output> outputs = {{directory / formats::kCol2Name, col2},
                                   {directory / formats::kFatName, make_fat(states)},
                                   {directory / formats::kCheckName, make_check(states, col2)}};
    if (places.size() == 2)
      outputs.push_back({dosfs::host_path(places[1]), make_chart_source(states)});
    const std::string hint = directory.extension() == ".csv" ? std::string(kTableFirst) : "";
    write_outputs(fs, outputs, loaded.path, hint);
    return companions::kExitOk;
  } catch (const companions::RunEnd& end) {
    err << companions::fill(kMessageLine, {{"program", kName}, {"message", end.message}}) << "\n";
    if (end.status == companions::kExitUsage) {
      for (std::string_view line : kUsage) err << line << "\n";
    }
    return end.status;
  }
}

}  // namespace tools
