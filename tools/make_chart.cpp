// The command line of okapix-make-chart; see make_chart.h.
#include "tools/make_chart.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>

#include "colourings/colourings.h"
#include "common/code_page_437.h"
#include "common/fill.h"
#include "common/run_end.h"
#include "common/shown_text.h"
#include "common/version.h"
#include "dosfs/dos_path.h"
#include "dosfs/host_text.h"
#include "dosfs/read_whole.h"
#include "dosfs/replace_file.h"
#include "formats/chart_file.h"
#include "formats/reference_tables.h"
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

// The name goes into {program} of warnings and of the closing error line, and into the version
// line, so messages agree on who is speaking.
constexpr std::string_view kName = "okapix-make-chart";

// Goes to the error stream after a message whose status is kExitUsage; bad data or an unreadable
// file ends the run without it.
constexpr std::string_view kUsage[] = {
    "usage: okapix-make-chart [--colour-by PROPERTY [--bins B1,B2,...]]",
    "                         [--text PROPERTY|none] [--isomers] [--title TEXT]",
    "                         [--data FILE] [-o FILE|-]",
    "       okapix-make-chart --csv FILE --value COLUMN (--bins B1,B2,... | --categories)",
    "                         [--text-column COLUMN] ... [-o FILE|-]",
    "for help, type: okapix-make-chart --help",
};

// Printed as it stands, one entry to a line. The class limits here are text of their own: a change
// to the classes of a colouring, or to the 14 characters or nine legend entries, has to be made
// here too.
constexpr std::string_view kHelp[] = {
    "okapix-make-chart: writes a chart source for OKAPIX from the nuclide table",
    "",
    "okapix-make-chart [--colour-by PROPERTY [--bins B1,B2,...]]",
    "                  [--text PROPERTY|none] [--isomers] [--title TEXT]",
    "                  [--data FILE] [-o FILE|-]",
    "okapix-make-chart --csv FILE --value COLUMN (--bins B1,B2,... | --categories)",
    "                  [--text-column COLUMN | --text PROPERTY|none] [--isomers]",
    "                  [--title TEXT] [--data FILE] [-o FILE|-]",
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
    "  --csv FILE            colour by a column of a table of your own: UTF-8 text",
    "                        separated by commas (or semicolons), a header line,",
    "                        the column nuclide (U-235, 235U, Tc-99m,",
    "                        uranium-235) or the columns A and Z (or Z and N) and",
    "                        optionally state (0 or 1) naming the nuclides",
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
    "  -o FILE               write FILE, whole or not at all (-o -: standard",
    "                        output, as without -o)",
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
    "A chart file holds about 48 KB of texts, counted for the reference tables",
    "of the data directory written into (Refdata/Col2.if1): where they would not",
    "fit, okapix-make-chart says so and writes nothing (use --text none, or leave",
    "out --isomers). Texts are written in the chart's code page 437; a character",
    "it lacks becomes '?', with a warning. A nuclide of your table that the",
    "nuclide table does not know is named in a warning and left out.",
    "",
    "Exit status: 0 written, 1 bad data or a file that cannot be read or",
    "written, 2 bad arguments.",
};

// The messages of okapix-make-chart's runs, beside the usage errors of the
// options. {file} is a table's name, {line} its line.
constexpr std::string_view kWarning = "{program}: warning: {what}";
// For exactly one lacking character. {where} is one of the kWhere texts below, already filled in.
constexpr std::string_view kLacksCharacter =
    "{where}: '{text}' holds {character} ({code}), which the chart's code page 437 lacks; '?' "
    "stands in its place";
// {more} counts the characters besides the one named: a text with 3 lacking characters names the
// first and says "and 2 more".
constexpr std::string_view kLacksCharacters =
    "{where}: '{text}' holds {character} ({code}) and {more} more characters that the chart's "
    "code page 437 lacks; '?' stands in the place of each";
// Used in place of the two above: text that is not UTF-8 has no code points to name, so the
// message speaks of bytes.
constexpr std::string_view kNoUtf8 =
    "{where}: '{text}' is not UTF-8 text; '?' stands for each byte that is not";
// {why} is a message of title_fault with its own holes filled before it is put in here.
constexpr std::string_view kTitleOfColumn =
    "the column name '{name}' cannot be the chart's title: {why}; the title is '{title}' (give "
    "one with --title)";
// {first} and {second} are the entries' numbers counted from 1, as the colour digits of the data
// lines are. The two texts are those the user gave, while {legend} is what is left of both in the
// chart.
constexpr std::string_view kSameLegend =
    "the legend entries {first} ('{first_text}') and {second} ('{second_text}') both read "
    "'{legend}' in the chart's {size} characters";
// A warning, not an error: the chart is still made, with the room counted for the nuclide table's
// states instead.
constexpr std::string_view kNoReferenceTables =
    "no reference tables at {col2}: the room for the texts is counted for the {states} states of "
    "the nuclide table (those of reference tables okapix-make-refdata makes of it)";
// The same fallback as above for a file that is there but fails on opening or reading, so the
// reason is worth telling.
constexpr std::string_view kUnreadableReferenceTables =
    "cannot read {col2} ({reason}): the room for the texts is counted for the {states} states of "
    "the nuclide table";
constexpr std::string_view kNotInReferenceTables =
    "{count} nuclides of the chart are not in {col2}: OKAPIX will leave them out (reference "
    "tables made of another nuclide table?)";
// {advice} stands directly before the full stop and may be empty, which is why the advice texts
// below begin with "; " themselves. {counted} takes one of the two texts that follow.
constexpr std::string_view kTextsDoNotFit =
    "the texts of {nuclides} nuclides take {needed} bytes, more than the {room} a chart file of "
    "{states} states ({counted}) has for them, and OKAPIX would refuse the source{advice}. "
    "Nothing written.";
constexpr std::string_view kCountedInReferenceTables = "those of {col2}";
constexpr std::string_view kCountedInNuclideTable = "those of the nuclide table";
// Ends the run when the finished source fails its own check; the cause is then in this program and
// not in the user's input.
constexpr std::string_view kInternalFault =
    "the source made is not one OKAPIX reads as meant ({what}); nothing written";
constexpr std::string_view kEmptyOutputName =
    "-o: the file name is empty (-o - writes to standard output)";
// Where a text from outside stands, for the warnings above ({where}).
constexpr std::string_view kWhereInTable = "{file}, line {line}, column {column}";
// {nuclide} is a name as nuclide_name writes it, since a state of the nuclide table is easier to
// find by name than by line.
constexpr std::string_view kWhereInNuclideTable = "the nuclide table, {nuclide}";
constexpr std::string_view kWhereFileName = "the file name {file}";

// The options' problems, each followed by the usage.
constexpr std::string_view kNoValueTaken = "{option} takes no value";
constexpr std::string_view kUnexpectedArgument = "unexpected argument '{argument}'";
constexpr std::string_view kOnlyWithCsv = "{option} goes with --csv FILE";
constexpr std::string_view kUnknownProperty = "unknown property '{name}' for {option} ({names})";
constexpr std::string_view kBinNoNumber = "--bins {list}: '{bin}' is no number";
// {before} is the bin directly to the left of {bin} in the list, so the user sees the pair that is
// out of order.
constexpr std::string_view kBinsNotIncreasing =
    "--bins {list}: the bins must increase ({bin} after {before})";
// Bins are limits between classes, so there is one class more than bins: 9 bins would give 10
// classes, and the legend holds 9.
constexpr std::string_view kTooManyBins =
    "--bins {list}: {bins} bins give {classes} classes, a chart has {most} at most";
constexpr std::string_view kBinsOfNoQuantity =
    "--bins goes with --csv FILE or with --colour-by of a quantity of the masses ({names}), not "
    "with --colour-by {colouring}";
constexpr std::string_view kTitleNotUtf8 = "--title: '{title}' is not UTF-8 text";
constexpr std::string_view kTitleLacksCharacter =
    "--title: the chart's code page 437 has no {character} ({code})";
// {why} comes from title_fault and is filled with the title and the size before it goes in here.
constexpr std::string_view kTitleRefused = "--title: {why}";

// The run's other messages.
constexpr std::string_view kCannotReadTable = "cannot read {file} ({reason})";
// Stands as the {reason} of kCannotReadTable when the read came out short, in place of the status
// text.
constexpr std::string_view kChangedWhileRead = "it changed while it was read";
constexpr std::string_view kIsomersOfNoQuantity =
    "{quantity} is a quantity of ground states: --isomers charts no isomer";
// Wraps the row messages that follow: {what} is one of them, filled first, so that they need not
// repeat the file and line.
constexpr std::string_view kRowWarning = "{file}, line {line}: {what}";
constexpr std::string_view kNotInNuclideTable = "{nuclide} is not in the nuclide table; left out";
constexpr std::string_view kNotCharted =
    "{nuclide}: a chart shows ground states and first isomers only; left out";
constexpr std::string_view kNuclideAgain = "{nuclide} again (line {first} is taken); left out";
constexpr std::string_view kNoValue = "{nuclide} has no value in column {column}; left out";
constexpr std::string_view kValueNoNumber = "{where}: '{value}' is no number";
// One message with a count, not one for each row: a table with many isomers would otherwise bury
// the other warnings.
constexpr std::string_view kIsomersLeftOut =
    "{file}: {count} isomers (state 1) left out; give --isomers to chart them";
constexpr std::string_view kTooManyCategories =
    "{file}, column {column}: {count} categories, more than the {most} entries of a chart's "
    "legend (use --bins, or fewer categories)";
constexpr std::string_view kNothingToChart =
    "{file} names no nuclide of the nuclide table with a value: nothing to chart";
// The singular has a text of its own below, because fill puts numbers in but does not bend words.
constexpr std::string_view kWritten = "{file} written: {count} nuclides";
constexpr std::string_view kWrittenOne = "{file} written: 1 nuclide";
// What kTextsDoNotFit advises ({advice}): no texts (in place of the column
// of --text-column), no isomers, or both; nothing where neither is left.
constexpr std::string_view kUseNoTextColumn =
    "; use --text none in place of --text-column {column}";
constexpr std::string_view kUseNoTextColumnNoIsomers =
    "; use --text none in place of --text-column {column}, or no --isomers";
constexpr std::string_view kUseNoText = "; use --text none";
constexpr std::string_view kUseNoTextNoIsomers = "; use --text none, or no --isomers";
constexpr std::string_view kUseNoIsomers = "; use no --isomers";

// What the command line asks for, after parse_options has checked it. Either csv is set and the
// chart comes from the user's table, or colouring and text are both set and it comes from the
// nuclide table; the chart functions dereference these without checking again.
struct Options {
  // What --colour-by and --text name, looked up once: the colouring (decay
  // when not given, in the classes of --bins where they are given; none with
  // --csv) and the nuclides' texts (half-life when not given; with --csv,
  // none unless given).
  std::optional<Colouring> colouring;
  // Null means that no --text was given together with --csv; the texts then come from
  // --text-column or from the value itself. This differs from the kind none, which is not null and
  // asks for no texts.
  const TextKind* text = nullptr;
  // make_chart clears this again for a colouring by a quantity of the masses, so later steps must
  // read it from here and not from the arguments.
  bool isomers = false;
  // Already converted and checked by parse_title, so it can go into the chart as it is.
  std::optional<std::string> title;  // in code page 437
  std::optional<std::string> csv;
  std::optional<std::string> value;
  // The list as typed. With --csv its presence alone tells bins from categories; the numbers are
  // in bin_edges.
  std::optional<std::string> bins;
  bool categories = false;
  std::optional<std::string> text_column;
  std::optional<std::string> data;
  std::optional<std::string> output;                      // none, or "-": standard output
  // The number and the text as typed, without blanks around it: the number sorts values into
  // classes, the text makes the legend, so "1.50" is not rewritten as 1.5. Filled with --csv only;
  // with --colour-by the bins go into the colouring instead.
  std::vector<std::pair<double, std::string>> bin_edges;  // of --bins
};

// After a false answer o.output is set and may be dereferenced; the callers rely on that.
bool to_standard_output(const Options& o) { return !o.output || *o.output == "-"; }

using companions::fill;

// Does not return: end_run leaves by a RunEnd, which run_make_chart catches. The status kExitUsage
// is what makes it print the usage after the message.
[[noreturn]] void usage_error(const std::string& message) {
  companions::end_run(message, companions::kExitUsage);
}
// Fills the holes of a message first. Being [[noreturn]] as well, it lets checks such as "if
// (!value) usage_error(...)" go on to use the value below them.
[[noreturn]] void usage_error(std::string_view message,
                              std::initializer_list<companions::Hole> holes) {
  usage_error(fill(message, holes));
}

std::string shown(std::string_view text) { return companions::shown_excerpt(text); }

// The legend texts of bins: "< 1", "1 - 10", ">= 100", with the unit where
// it fits ("1 - 10 MeV"), shorter where they would not fit.
std::vector<std::string> bin_legends(const std::vector<std::pair<double, std::string>>& bins,
                                     std::string_view unit = {}) {
  // Tries three forms, longest first. With 14 characters, "12.5 - 13.75 MeV" (16) loses its unit
  // and becomes "12.5 - 13.75"; "1000.25 - 2000.5" (16) becomes "1000.25-2000.5" (14). The narrow
  // form is returned without measuring it, so it may still be too long.
  auto fit = [unit](const std::string& wide, const std::string& narrow) {
    const std::string with_unit = unit.empty() ? wide : wide + " " + std::string(unit);
    if (with_unit.size() <= formats::kLegendTextSize) return with_unit;
    return wide.size() <= formats::kLegendTextSize ? wide : narrow;
  };
  // One legend more than there are bins, in rising order; position i here must be class i + 1 of
  // the values. bins must not be empty, because front and back are read.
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
  // The count is checked after the loop, so that the message can give the full number of bins.
  std::vector<std::pair<double, std::string>> bins;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = list.find(',', start);
    // At the last bin comma is npos, which substr takes as "to the end"; comma - start would be
    // wrong there.
    std::string text = list.substr(start, comma == std::string::npos ? comma : comma - start);
    std::optional<double> value = parse_number(text);
    if (!value) usage_error(kBinNoNumber, {{"list", shown(list)}, {"bin", shown(text)}});
    // Blanks around a bin are dropped for the legend: "1, 10" gives the texts "1" and "10". This
    // comes after the number check, as the text then holds something other than blanks and first
    // is a real position.
    std::size_t first = text.find_first_not_of(" \t");
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // Equal bins are refused too: "1,1.0" would leave a class that no value can fall into.
    if (!bins.empty() && *value <= bins.back().first) {
      usage_error(kBinsNotIncreasing,
                  {{"list", shown(list)}, {"bin", text}, {"before", bins.back().second}});
    }
    bins.emplace_back(*value, text);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (bins.size() + 1 > formats::kLegendEntryCount) {
    usage_error(kTooManyBins, {{"list", shown(list)},
                               {"bins", bins.size()},
                               {"classes", bins.size() + 1},
                               {"most", formats::kLegendEntryCount}});
  }
  return bins;
}

// The colouring of a quantity of the masses in the bins of --bins, typed in
// MeV; ends the run with status 2 for a colouring of another property.
Colouring binned(const Colouring& colouring,
                 const std::vector<std::pair<double, std::string>>& bins) {
  // A colouring without a quantity, such as decay, has no number to compare with the bins. The
  // names in the message are gathered from the colourings themselves, so a new one with a quantity
  // appears there without a change here.
  if (!colouring.quantity()) {
    std::string names;
    for (const Colouring& c : colourings::colourings()) {
      if (c.quantity()) names += (names.empty() ? "" : ", ") + std::string(c.name());
    }
    usage_error(kBinsOfNoQuantity, {{"names", names}, {"colouring", colouring.name()}});
  }
  // The colouring compares in keV while the user types MeV: "--bins 2,8" gives the edges 2000 and
  // 8000, and the legends "< 2 MeV", "2 - 8 MeV" and ">= 8 MeV". The legends are made from the
  // typed texts, so the factor does not touch them.
  std::vector<double> edges_kev;
  for (const auto& bin : bins) edges_kev.push_back(bin.first * 1000);
  std::vector<std::string> legends = bin_legends(bins, "MeV");
  // Asked for by the number of legends, so that classes and colours can be paired by index below.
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
  // The caller may dereference the result at once: a null pointer does not get past this function,
  // since usage_error does not return.
  if (found != nullptr) return found;
  std::string names;
  for (const Property& p : all) names += (names.empty() ? "" : ", ") + std::string(p.name());
  usage_error(kUnknownProperty, {{"name", shown(name)}, {"option", option}, {"names", names}});
}

// The title of --title in the chart's code page; ends the run with status 2
// where it cannot be one.
std::string parse_title(const std::string& title) {
  // Stricter than ChartTexts, which puts '?' for what the code page lacks and goes on: a title is
  // typed for this one run, so the user is asked to type another.
  const companions::Cp437Text text = companions::to_cp437(title);
  if (!text.valid) usage_error(kTitleNotUtf8, {{"title", shown(title)}});
  if (text.missing > 0) {
    std::string character;
    companions::append_utf8(character, text.first_missing);
    usage_error(kTitleLacksCharacter, {{"character", shown(character)},
                                       {"code", companions::code_point_name(text.first_missing)}});
  }
  // Checked on the converted bytes, one to a character, as the size limit is one of characters in
  // the chart and not of UTF-8 bytes.
  if (std::optional<std::string_view> why = title_fault(text.bytes)) {
    usage_error(
        kTitleRefused,
        {{"why", fill(*why, {{"title", shown(title)}, {"size", formats::kTitleTextSize}})}});
  }
  return text.bytes;
}

// The options of the arguments; ends the run with status 2 on any that is
// wrong. Help and version are told apart before.
Options parse_options(const std::vector<std::string>& arguments) {
  Options o;
  std::optional<std::string> colour_by;
  std::optional<std::string> text;
  // Points at the place each value goes to, so one lookup serves for finding the option, for
  // seeing that it was given before, and for storing it. Both spellings of --colour-by share one
  // place; giving both therefore counts as giving it twice.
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
    // Splits at the first '=' only, so "--title=a=b" gives the value "a=b", and "--title=" an
    // empty value, which is not the same as none. Short options are not split: "-o=x" stays whole
    // and is refused as unknown.
    if (std::size_t equals = name.find('=');
        name.starts_with("--") && equals != std::string::npos) {
      inline_value = name.substr(equals + 1);
      name.resize(equals);
    }
    // The two flags are handled before the options with values, so they do not swallow the
    // argument after them.
    if (name == "--isomers" || name == "--categories") {
      if (inline_value) usage_error(kNoValueTaken, {{"option", name}});
      bool& flag = name == "--isomers" ? o.isomers : o.categories;
      if (flag) usage_error(kGivenTwice, {{"option", name}});
      flag = true;
      continue;
    }
    // A word that is no option is refused here as well, since the command takes no plain file
    // names; the leading '-' merely decides which message is given.
    auto found = valued.find(name);
    if (found == valued.end()) {
      if (name.starts_with('-')) usage_error(kUnknownOption, {{"option", shown(name)}});
      usage_error(kUnexpectedArgument, {{"argument", shown(name)}});
    }
    // Checked before the value is stored, as the optional being set is the one sign that the
    // option came before.
    if (*found->second) usage_error(kGivenTwice, {{"option", name}});
    // Without '=', the next argument is the value whatever it looks like; this is what lets "-o -"
    // work. ++i keeps it from being read as an option of its own.
    if (inline_value) {
      *found->second = *inline_value;
    } else if (i + 1 < arguments.size()) {
      *found->second = arguments[++i];
    } else {
      usage_error(kNeedsValue, {{"option", name}});
    }
  }

  // Names are looked up after the loop, so a repeated or unknown option is reported before a wrong
  // property name.
  if (colour_by) {
    o.colouring = *known(colourings::colouring_named(*colour_by), colourings::colourings(),
                         *colour_by, "--colour-by");
  }
  if (text) o.text = known(text_kind_named(*text), text_kinds(), *text, "--text");
  // From here the combinations are checked. The colours come from one source: with --csv the
  // colouring stays empty, and without it a default is filled in.
  if (o.csv) {
    if (colour_by) usage_error("--colour-by and --csv: the colours come from one or the other");
    if (!o.value) usage_error("--csv needs --value COLUMN, the column to colour by");
    // Equal means both or neither: bins given and categories set, or no bins and no categories.
    // Exactly one of the two passes.
    if (o.bins.has_value() == o.categories) {
      usage_error("--csv needs one of --bins B1,B2,... and --categories");
    }
    if (text && o.text_column) usage_error("--text and --text-column: give one of them");
    if (o.bins) o.bin_edges = parse_bins(*o.bins);
  } else {
    // The defaults are set after --csv has been ruled out, so that with --csv an empty colouring
    // and a null text keep their meaning.
    if (!o.colouring) o.colouring = *colourings::colouring_named("decay");
    if (!o.text) o.text = text_kind_named("half-life");
    if (o.bins) o.colouring = binned(*o.colouring, parse_bins(*o.bins));
    // These three say how to read a user's table and would otherwise be ignored in silence. --bins
    // is not among them, because it also goes with --colour-by.
    const std::pair<const char*, bool> with_csv[] = {{"--value", o.value.has_value()},
                                                     {"--categories", o.categories},
                                                     {"--text-column", o.text_column.has_value()}};
    for (const auto& [option, given] : with_csv) {
      if (given) usage_error(kOnlyWithCsv, {{"option", option}});
    }
  }
  if (o.title) o.title = parse_title(*o.title);
  // An empty name would not count as standard output in to_standard_output, so it is stopped here,
  // before it can be taken for a path.
  if (o.output && o.output->empty()) usage_error(std::string(kEmptyOutputName));
  return o;
}

// Texts from outside (the user's table, the nuclide table, the names of
// files) in the chart's code page 437; each that holds a character the code
// page lacks, or that is not UTF-8, is named in a warning.
class ChartTexts {
 public:
  // Keeps a reference to the stream, which must outlive this object.
  explicit ChartTexts(std::ostream& err) : err_(err) {}

  // where names the text for the warning ("lab.csv, line 4, column lab").
  std::string operator()(std::string_view utf8, const std::string& where) const {
    companions::Cp437Text text = companions::to_cp437(utf8);
    // The two cases exclude each other: invalid UTF-8 gets the message about bytes, and missing
    // characters are looked at only in valid text. Neither stops the run; the converted bytes are
    // returned in both.
    if (!text.valid) {
      warn(companions::fill(kNoUtf8, {{"where", where}, {"text", shown(utf8)}}));
    } else if (text.missing > 0) {
      std::string character;
      companions::append_utf8(character, text.first_missing);
      // missing - 1 is passed in both cases; the message for a single character has no {more} hole
      // to show it.
      warn(companions::fill(text.missing == 1 ? kLacksCharacter : kLacksCharacters,
                            {{"where", where},
                             {"text", shown(utf8)},
                             {"character", companions::shown_text(character)},
                             {"code", companions::code_point_name(text.first_missing)},
                             {"more", text.missing - 1}}));
    }
    return std::move(text.bytes);
  }

  void warn(const std::string& what) const {
    err_ << companions::fill(kWarning, {{"program", kName}, {"what", what}}) << "\n";
  }

 private:
  std::ostream& err_;
};

// Code page 437 as this system's UTF-8, for messages.
std::string utf8_of(std::string_view cp437) {
  std::string utf8;
  for (char c : cp437) {
    // The cast matters where char is signed: a byte of 128 or more would otherwise reach the code
    // page lookup as a negative number.
    companions::append_utf8(utf8, companions::cp437_code_point(static_cast<unsigned char>(c)));
  }
  return utf8;
}

// "Sn-120", "Ta-180m", "Ta-180 state 2".
std::string nuclide_name(const formats::NuclideProperties& s) {
  std::string name = shown(s.symbol) + "-" + std::to_string(s.a);
  // The ground state, state 0, gets no ending. States above 1 are spelt out, since "m" stands for
  // the first isomer here.
  if (s.state == 1) name += "m";
  if (s.state > 1) name += " state " + std::to_string(s.state);
  return name;
}

// The whole file of a path of this system, or the end of the run.
std::string read_file(dosfs::FileSystem& fs, const std::string& path) {
  std::filesystem::path host = dosfs::host_path(path);
  // A relative path counts from the root of fs, not from the current directory of the process.
  dosfs::File file =
      fs.open_native(host.is_relative() ? fs.root() / host : host, dosfs::OpenMode::kRead);
  dosfs::WholeFile whole;
  if (file.is_open()) whole = dosfs::read_whole(file);
  // A file that did not open was not read, so its own status holds the error; otherwise the read
  // has the last word.
  const dosfs::Status& status = file.is_open() ? whole.status : file.status();
  if (!status.ok()) {
    const std::string reason = whole.cut_short ? std::string(kChangedWhileRead) : status.text();
    companions::end_run(
        fill(kCannotReadTable, {{"file", companions::shown_text(path)}, {"reason", reason}}));
  }
  return std::move(whole.bytes);
}

// What both ways of making a chart hand on: make_chart counts the room for its texts, and
// make_source writes it out.
struct Chart {
  // In legend order. The legend number of a data line counts from 1, so a line with 3 belongs to
  // classes[2].
  std::vector<ChartClass> classes;
  // In the order of the nuclide table, for a user's table too, whatever the order of its rows.
  std::vector<DataLine> lines;
  std::string colour_about;  // in code page 437, as the other texts
  std::string text_about;
  std::string title;
};

// Carries A and Z but not N; stored_lines gets N back as A - Z.
DataLine line_of(const formats::NuclideProperties& s, int legend, std::string text) {
  return DataLine{s.a, s.z, s.state, legend, std::move(text)};
}

Chart chart_of_table(const Options& o, const nuclides::NuclideTable& table,
                     const nuclides::MassTable& masses, const ChartTexts& texts) {
  // Both are dereferenced unchecked: parse_options sets them whenever --csv is absent, and that is
  // when this function is called.
  const Colouring& colouring = *o.colouring;
  const TextKind& text = *o.text;
  Chart chart;
  chart.classes = colouring.classes();
  chart.colour_about = colouring.about();
  chart.text_about = text.about();
  chart.title = o.title.value_or(std::string(colouring.title()));
  for (const formats::NuclideProperties& s : table.states()) {
    // The highest state allowed is 0 or 1; states 2 and up are passed over even with --isomers.
    if (s.state > (o.isomers ? 1 : 0)) continue;
    // Class 0 means that the state has no place in this colouring, such as an unknown half-life.
    // It gets no data line at all, rather than one without a colour.
    int k = colouring.class_of(s, masses);
    if (k == 0) continue;
    std::string line_text;
    // With the kind none the line's text stays empty, and no conversion or warning is made for it.
    if (!text.none()) {
      line_text =
          texts(text.text(s, masses), fill(kWhereInNuclideTable, {{"nuclide", nuclide_name(s)}}));
    }
    chart.lines.push_back(line_of(s, k, std::move(line_text)));
  }
  return chart;
}

// Two legend entries that read the same in the chart, named in a warning:
// classes whose texts differ only past the 14 characters of a legend, and
// those the code page made the same. given holds the texts as the user gave
// them, UTF-8.
void warn_of_same_legends(const std::vector<ChartClass>& classes,
                          const std::vector<std::string>& given, const ChartTexts& texts) {
  // Goes through the pairs, so three entries that read alike give three warnings: 1 and 2, 1 and
  // 3, 2 and 3. given must run parallel to classes, as both are read with the same index.
  for (std::size_t i = 0; i < classes.size(); ++i) {
    for (std::size_t j = i + 1; j < classes.size(); ++j) {
      // Compares what line_text leaves of the legends at the legend's size, not the full texts, so
      // entries that differ only in what is cut off are caught.
      const std::string legend = line_text(classes[i].legend, formats::kLegendTextSize);
      if (legend != line_text(classes[j].legend, formats::kLegendTextSize)) continue;
      texts.warn(companions::fill(kSameLegend, {{"first", i + 1},
                                                {"first_text", shown(given[i])},
                                                {"second", j + 1},
                                                {"second_text", shown(given[j])},
                                                {"legend", companions::shown_text(utf8_of(legend))},
                                                {"size", formats::kLegendTextSize}}));
    }
  }
}

// The title a chart of the user's table takes without --title: the value
// column's name, cut to a title's size; where that cannot be a title, the
// column's number, in a warning.
std::string title_of_column(const UserTable& user, const std::string& name,
                            const ChartTexts& texts) {
  // name is already in code page 437, one byte to a character, so the cut cannot split a
  // character. "half_life_seconds" (17) becomes "half_life_seco" (14).
  std::string title = name.substr(0, formats::kTitleTextSize);
  if (std::optional<std::string_view> why = title_fault(title)) {
    std::string instead = "column " + std::to_string(user.value_column);
    texts.warn(companions::fill(
        kTitleOfColumn, {{"name", shown(user.value_name)},
                         {"why", companions::fill(*why, {{"title", shown(user.value_name)},
                                                         {"size", formats::kTitleTextSize}})},
                         {"title", instead}}));
    return instead;
  }
  return title;
}

// The chart of the rows of the user's table (--csv).
Chart chart_of_user_table(const Options& o, const nuclides::NuclideTable& table,
                          const nuclides::MassTable& masses, const UserTable& user,
                          const ChartTexts& texts) {
  const std::string file = companions::shown_text(*o.csv);
  const std::string column = shown(user.value_name);
  // Fills the row's own message first and then puts it, as {what}, behind the file and line.
  auto warn = [&](const UserRow& row, std::string_view what,
                  std::initializer_list<companions::Hole> holes) {
    texts.warn(
        fill(kRowWarning, {{"file", file}, {"line", row.line}, {"what", fill(what, holes)}}));
  };
  // Takes the column name as well as the line, because the value column and the text column both
  // report through it.
  auto where = [&](std::size_t line, const std::string& column_name) {
    return fill(kWhereInTable, {{"file", file}, {"line", line}, {"column", shown(column_name)}});
  };

  const std::vector<std::pair<double, std::string>>& bins = o.bin_edges;
  std::vector<std::string> categories;  // as the table gives them
  // Parallel to categories: the row where each first appeared. It supplies the line number if the
  // category's text has to be warned about.
  std::vector<const UserRow*> category_rows;
  const TextKind* text = o.text;

  // Each state once, the first row naming it; in the table's order.
  std::map<const formats::NuclideProperties*, std::pair<const UserRow*, int>> taken;
  std::size_t isomers_left_out = 0;
  for (const UserRow& row : user.rows) {
    // Rows are tested in a fixed order: unknown nuclide, state too high, isomer not wanted, state
    // already taken, no value. The first test that fails decides the message, and the row is left
    // out.
    const formats::NuclideProperties* s = table.find(row.z, row.n, row.state);
    if (s == nullptr) {
      warn(row, kNotInNuclideTable, {{"nuclide", row.named}});
      continue;
    }
    if (row.state > 1) {
      warn(row, kNotCharted, {{"nuclide", nuclide_name(*s)}});
      continue;
    }
    // Counted here and reported once after the loop. Since this comes before the test for repeats,
    // an isomer named on two rows counts twice.
    if (row.state == 1 && !o.isomers) {
      ++isomers_left_out;
      continue;
    }
    // A state is taken only by a row that passed the tests below. So a first row without a value
    // does not block a later one with a value, while a later row is refused even if its value
    // differs.
    if (auto first = taken.find(s); first != taken.end()) {
      warn(row, kNuclideAgain,
           {{"nuclide", nuclide_name(*s)}, {"first", first->second.first->line}});
      continue;
    }
    if (row.value.empty()) {
      warn(row, kNoValue, {{"nuclide", nuclide_name(*s)}, {"column", column}});
      continue;
    }
    int k = 0;
    // A missing value costs one row and a warning, but a value that is no number ends the run: in
    // a column of numbers it suggests that the wrong column was named.
    if (o.bins) {
      std::optional<double> value = parse_number(row.value, user.decimal_comma);
      if (!value) {
        companions::end_run(fill(kValueNoNumber, {{"where", where(row.line, user.value_name)},
                                                  {"value", shown(row.value)}}));
      }
      // Starts in the lowest class and goes up one for each bin reached. With bins 1, 10 and 100
      // the value 10 reaches two of them and gets class 3, whose legend is "10 - 100"; a value
      // equal to a bin belongs to the class above it.
      k = 1;
      for (const auto& bin : bins) {
        if (*value >= bin.first) ++k;
      }
    } else {
      // Values are compared exactly as they stand, so "Yes" and "yes" are two categories. The list
      // may grow past the legend's size here; that is judged after the loop, when the full count
      // is known for the message.
      std::size_t i = 0;
      while (i < categories.size() && categories[i] != row.value) ++i;
      if (i == categories.size()) {
        categories.push_back(row.value);
        category_rows.push_back(&row);
      }
      k = static_cast<int>(i) + 1;
    }
    // Keyed by the address of the state in the nuclide table, which the loop over table.states()
    // below looks up again. That works because find and states give the same objects. The row
    // pointers need user.rows to stay unchanged meanwhile.
    taken.emplace(s, std::pair(&row, k));
  }
  if (isomers_left_out > 0) {
    texts.warn(fill(kIsomersLeftOut, {{"file", file}, {"count", isomers_left_out}}));
  }
  // With bins this cannot trigger, since categories stays empty; parse_bins has limited the
  // classes there.
  if (categories.size() > formats::kLegendEntryCount) {
    companions::end_run(fill(kTooManyCategories, {{"file", file},
                                                  {"column", column},
                                                  {"count", categories.size()},
                                                  {"most", formats::kLegendEntryCount}}));
  }
  // Must come before the chart is made: with --categories and no row taken there would be no class
  // either.
  if (taken.empty()) {
    companions::end_run(fill(kNothingToChart, {{"file", file}}));
  }

  Chart chart;
  const std::string value_name = texts(user.value_name, where(1, user.value_name));
  chart.colour_about = value_name;
  // The order of preference, --text before --text-column before the value, is the same as in the
  // loop that makes the lines below; the description would not match the texts if the two came
  // apart.
  if (text) {
    chart.text_about = text->about();
  } else if (user.text_name) {
    chart.text_about = texts(*user.text_name, where(1, *user.text_name));
  } else {
    chart.text_about = value_name;
  }
  chart.title = o.title ? *o.title : title_of_column(user, value_name, texts);
  std::vector<std::string> given;
  if (o.bins) {
    // No unit is passed, because the unit of a user's column is not known here.
    given = bin_legends(bins);
    std::vector<std::string> colours = colourings::scale_colours(given.size());
    for (std::size_t i = 0; i < given.size(); ++i) chart.classes.push_back({given[i], colours[i]});
  } else {
    given = categories;
    // Categories have no order to show, so they get colours by contrast where bins get a scale.
    std::vector<std::string> colours = colourings::contrast_colours(categories.size());
    for (std::size_t i = 0; i < categories.size(); ++i) {
      // given keeps the category as typed while the class gets the converted legend;
      // warn_of_same_legends needs both to show what became the same.
      chart.classes.push_back(
          {texts(categories[i], where(category_rows[i]->line, user.value_name)), colours[i]});
    }
  }
  warn_of_same_legends(chart.classes, given, texts);
  // Walks the nuclide table instead of the map, whose order is that of addresses and could differ
  // from run to run.
  for (const formats::NuclideProperties& s : table.states()) {
    auto found = taken.find(&s);
    if (found == taken.end()) continue;
    const UserRow& row = *found->second.first;
    std::string line_text;
    if (text) {
      if (!text->none())
        line_text = texts(text->text(s, masses),
                          fill(kWhereInNuclideTable, {{"nuclide", nuclide_name(s)}}));
    } else if (user.text_name) {
      line_text = texts(row.text, where(row.line, *user.text_name));
    } else if (o.categories) {
      // The legend is already converted, so taking it from there avoids repeating a warning about
      // the category for each of its nuclides. The - 1 turns the class number, counted from 1,
      // into an index.
      line_text = chart.classes[static_cast<std::size_t>(found->second.second) - 1].legend;
    } else {
      line_text = texts(row.value, where(row.line, user.value_name));
    }
    chart.lines.push_back(line_of(s, found->second.second, std::move(line_text)));
  }
  return chart;
}

// The states OKAPIX will give the texts their room behind: those of the
// reference tables of the data directory the source goes to (the folder
// above the output's folder personal, else the current directory), or,
// where there are none, those of the nuclide table.
struct ReferenceStates {
  // The number of states the room is counted for. It is the nuclide table's until Col2 has been
  // read without error.
  std::size_t count = 0;
  std::optional<std::set<std::tuple<int, int, int>>> known;  // by Z, N, state; none: all
  std::string col2;                                          // the file, as messages show it
  // Tells make_chart which of the two sources to name when the texts do not fit.
  bool found = false;
};

ReferenceStates reference_states(const Options& o, dosfs::FileSystem& fs,
                                 const nuclides::NuclideTable& table, const ChartTexts& texts) {
  std::filesystem::path directory = fs.root();
  if (!to_standard_output(o)) {
    // If the output path is absolute, "/" drops the root and keeps the path alone. For "-o
    // personal/halflife.cmp" the folder is personal under the root, so the directory stays the
    // root; for "-o /data/Personal/x.cmp" it becomes /data.
    const std::filesystem::path folder = (fs.root() / dosfs::host_path(*o.output)).parent_path();
    // An output in a folder of another name tells nothing about the data directory, so the root is
    // kept.
    if (dosfs::equal_ignoring_case(dosfs::path_text(folder.filename()), "personal")) {
      directory = folder.parent_path();
    }
  }
  const std::filesystem::path place = dosfs::resolve_dos_path(
      directory, std::string(formats::kRefdataFolder) + "\\" + std::string(formats::kCol2Name));
  ReferenceStates states;
  states.col2 = companions::shown_text(dosfs::path_text(place.lexically_normal()));
  // Set before the file is tried, so that the early return below already carries the fallback
  // count.
  states.count = table.states().size();
  dosfs::File file = fs.open_native(place, dosfs::OpenMode::kRead);
  // A Col2.if1 of more states than a chart file has slots for leaves no
  // room, whatever its records.
  const std::uint64_t most_bytes = (formats::kMaxNuclideStates + 1) * formats::kNuclideRecordSize;
  dosfs::WholeFile whole;
  if (file.is_open()) whole = dosfs::read_whole(file, most_bytes);
  const dosfs::Status& status = file.is_open() ? whole.status : file.status();
  if (!status.ok()) {
    const int error = status.error_number();
    // A file or folder that is not there is an ordinary case and gets the milder message; other
    // errors are told with their reason. Both lead to the same fallback, with known left unset.
    texts.warn(error == ENOENT || error == ENOTDIR
                   ? companions::fill(kNoReferenceTables,
                                      {{"col2", states.col2}, {"states", states.count}})
                   : companions::fill(kUnreadableReferenceTables, {{"col2", states.col2},
                                                                   {"reason", status.text()},
                                                                   {"states", states.count}}));
    return states;
  }
  states.found = true;
  // Counted from the size, not from the keys gathered below: the keys form a set, in which
  // repeated records would fall together and make the count too low.
  states.count = formats::nuclide_record_count(whole.size);
  states.known.emplace();
  for (const formats::NuclideRecord& record : formats::decode_col2(whole.bytes)) {
    states.known->emplace(record.z, record.n, record.state);
  }
  return states;
}

// The chart's lines that OKAPIX will store a text for: those of states the
// reference tables hold; the others named in a warning.
std::vector<DataLine> stored_lines(const Chart& chart, const ReferenceStates& states,
                                   const ChartTexts& texts) {
  // Without reference tables nothing can be ruled out, so all lines count towards the room.
  if (!states.known) return chart.lines;
  std::vector<DataLine> stored;
  for (const DataLine& line : chart.lines) {
    // The keys hold N, the lines hold A: U-235 is looked up as Z 92, N 235 - 92 = 143, state 0.
    if (states.known->contains({line.z, line.a - line.z, line.state})) stored.push_back(line);
  }
  // Above the maximum number of states Col2 is read only in part, so a line not found may simply
  // not have been read; the warning would mislead, and is left out.
  if (stored.size() < chart.lines.size() && states.count <= formats::kMaxNuclideStates) {
    texts.warn(
        companions::fill(kNotInReferenceTables,
                         {{"count", chart.lines.size() - stored.size()}, {"col2", states.col2}}));
  }
  return stored;
}

// What to give instead where the texts do not fit: no texts (in place of
// the column of --text-column, where one is given), and no isomers.
std::string advice(const Options& o) {
  // With --text-column, o.text is null, as parse_options refuses the two together; this case must
  // therefore come before the test for null below.
  if (o.text_column) {
    return fill(o.isomers ? kUseNoTextColumnNoIsomers : kUseNoTextColumn,
                {{"column", shown(*o.text_column)}});
  }
  // Null means that the values of a user's table serve as texts, and --text none would do away
  // with those as well.
  if (o.text == nullptr || !o.text->none()) {
    return std::string(o.isomers ? kUseNoTextNoIsomers : kUseNoText);
  }
  // Texts are already off, so leaving out the isomers is the one thing left to suggest; without
  // isomers the advice is empty.
  return o.isomers ? std::string(kUseNoIsomers) : std::string();
}

// The last part of the path alone, so that the chart names the table without the folders of the
// machine it was made on.
std::string file_name(const std::string& path) {
  return dosfs::path_text(dosfs::host_path(path).filename());
}

std::string make_source(const Options& o, const Chart& chart, const ChartTexts& texts) {
  ChartSourceText source;
  // Without --data the table is the installed one, and the source then credits NUBASE2020. A table
  // given with --data is named by its file instead, since its origin is not known.
  const bool nubase = !o.data.has_value();
  source.comments.push_back("Chart of the nuclides, colour: " + chart.colour_about +
                            ", text: " + chart.text_about + ".");
  if (nubase) {
    source.comments.push_back("Nuclide data: NUBASE2020, F.G. Kondev et al.,");
    source.comments.push_back("Chinese Physics C 45 (2021) 030001.");
  }
  source.comments.push_back(
      "Made by okapix-make-chart. Data lines: A, Z, state, colour digit, text.");
  // The chart gets the short name, while a warning about it shows the whole path the user typed.
  auto name_of = [&](const std::string& path) {
    return texts(file_name(path), fill(kWhereFileName, {{"file", companions::shown_text(path)}}));
  };
  source.headers = {nubase ? std::string("NUBASE2020") : "data: " + name_of(*o.data),
                    "colour: " + chart.colour_about, "text: " + chart.text_about,
                    o.isomers ? "ground states, isomers" : "ground states"};
  if (o.csv) source.headers.push_back("from: " + name_of(*o.csv));
  source.title = chart.title;
  source.classes = chart.classes;
  source.lines = chart.lines;
  std::string bytes = compose_chart_source(source);
  // The finished bytes are checked against the number of lines meant to be in them, before
  // make_chart writes anything, so a faulty source does not replace a good file.
  if (std::optional<std::string> fault = source_fault(bytes, chart.lines.size())) {
    companions::end_run(companions::fill(kInternalFault, {{"what", *fault}}));
  }
  return bytes;
}

// Does one run from the arguments to the written source. Problems that end it leave as a RunEnd
// from wherever they are found; the return at the end is the one for success.
int make_chart(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               dosfs::FileSystem& fs) {
  Options o = parse_options(arguments);
  const ChartTexts texts(err);
  // With --csv the colouring is empty and this is passed over: a user's own column may well have
  // values for isomers.
  if (o.isomers && o.colouring && o.colouring->quantity()) {
    // The quantities of the masses are those of ground states: no isomer
    // has a class in them.
    texts.warn(fill(kIsomersOfNoQuantity,
                    {{"quantity", nuclides::mass_quantity_name(*o.colouring->quantity()).label}}));
    // Cleared before the chart is made, so the lines, the heading that says which states are
    // shown, and the advice all agree.
    o.isomers = false;
  }
  // The inputs first (the nuclide table, the user's table, the reference
  // tables the texts are counted for), then the chart made of them, then
  // the source written.
  nuclides::LoadedTable loaded = nuclides::load_table(
      fs, o.data ? std::optional<std::filesystem::path>(dosfs::host_path(*o.data))
                 : std::optional<std::filesystem::path>());
  // The loader hands its error back as text; it ends the run here, before the output is looked at.
  if (!loaded.error.empty()) companions::end_run(loaded.error);
  // The output is neither table (through a link or in other letters).
  frame::RunOutput output(kOutputTexts);
  // Done before the user's table is read and long before writing, so an output that is one of the
  // inputs is refused while both are still whole.
  if (!to_standard_output(o)) {
    output.name(frame::named(*o.output).shown, fs.root() / dosfs::host_path(*o.output));
    // The paths are made absolute against the same root as the output's, so that like is compared
    // with like. Without --csv the second entry has an empty path and an empty name.
    output.refuse_writing_over(
        {{loaded.path.is_relative() ? fs.root() / loaded.path : loaded.path,
          companions::shown_text(dosfs::path_text(loaded.path))},
         {o.csv ? fs.root() / dosfs::host_path(*o.csv) : std::filesystem::path(),
          o.csv ? companions::shown_text(*o.csv) : std::string()}});
  }
  // A reference into loaded, which has to live as long as the table, the masses and the chart's
  // making need it.
  const nuclides::NuclideTable& table = loaded.table;
  const nuclides::MassTable masses(table);
  UserTable user;
  if (o.csv) {
    // Relies on parse_options having insisted on --value with --csv; o.value is dereferenced
    // unchecked.
    user = read_user_table(*o.csv, read_file(fs, *o.csv), UserColumns{*o.value, o.text_column});
  }

  Chart chart = o.csv ? chart_of_user_table(o, table, masses, user, texts)
                      : chart_of_table(o, table, masses, texts);
  const ReferenceStates states = reference_states(o, fs, table, texts);
  // The room depends on the number of states in the reference tables, the need only on lines whose
  // state is among them; a nuclide that OKAPIX leaves out takes no room.
  TextRoom room = text_room(states.count, stored_lines(chart, states, texts));
  // Must come before make_source and the writing: the message promises that nothing was written.
  if (!room.fits) {
    companions::end_run(companions::fill(
        kTextsDoNotFit, {{"nuclides", chart.lines.size()},
                         {"needed", room.needed},
                         {"room", room.room},
                         {"states", states.count},
                         {"counted", states.found ? companions::fill(kCountedInReferenceTables,
                                                                     {{"col2", states.col2}})
                                                  : std::string(kCountedInNuclideTable)},
                         {"advice", advice(o)}}));
  }

  std::string source = make_source(o, chart, texts);
  // On standard output the source goes out alone, without the closing message, since that line
  // would become part of the source. Warnings do not get in the way, as they go to err.
  if (to_standard_output(o)) {
    out << source;
  } else {
    output.write_whole(fs, source);
    // Reached only if write_whole came back, so the message is not given for a file that failed to
    // be written.
    out << fill(chart.lines.size() == 1 ? kWrittenOne : kWritten,
                {{"file", output.shown()}, {"count", chart.lines.size()}})
        << "\n";
  }
  return companions::kExitOk;
}

}  // namespace

// The entry point: answers help and version itself, and turns a RunEnd from anywhere in make_chart
// into a message and an exit status.
int run_make_chart(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   dosfs::FileSystem& fs) {
  // Looked for among all arguments before any is parsed, so help is given even when the rest of
  // the line is wrong. It also means that "--help" cannot be passed as the separate value of
  // another option.
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      for (std::string_view line : kHelp) out << line << "\n";
      return companions::kExitOk;
    }
  }
  // A second loop, not a second test in the first: help wins over version whichever comes first.
  for (const std::string& argument : arguments) {
    if (argument == "--version") {
      out << fill(kVersionLine, {{"program", kName}, {"version", companions::kVersion}}) << "\n";
      return companions::kExitOk;
    }
  }
  // Catches RunEnd alone; an exception of another type passes on to the caller.
  try {
    return make_chart(arguments, out, err, fs);
  } catch (const companions::RunEnd& end) {
    err << fill(kMessageLine, {{"program", kName}, {"message", end.message}}) << "\n";
    // The usage helps with wrong arguments, but after bad data or an unreadable file it would only
    // push the message out of sight.
    if (end.status == companions::kExitUsage) {
      for (std::string_view line : kUsage) err << line << "\n";
    }
    return end.status;
  }
}

}  // namespace tools
