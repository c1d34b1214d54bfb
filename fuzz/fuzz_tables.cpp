// The nuclide table's decoder and okapix-make-chart on arbitrary tables.
// The input is decoded as a nuclide table: when it is one, encoding its
// states and decoding them again gives the same states, every field reads
// (decay modes, half-lives) and what follows from the masses is a finite
// number with a text. Then it is a user's table for
// okapix-make-chart, run in-process with bins or categories (the first
// byte chooses) against a small nuclide table: the status is 0 or 1, the
// source is written exactly on success, every data line of it is laid out
// as OKAPIX reads it, and no temporary file stays.
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

#include "dosfs/file.h"
#include "formats/nuclide_table.h"
#include "fuzz_support.h"
#include "nuclides/masses.h"
#include "nuclides/properties.h"
#include "tools/make_chart.h"

namespace {

const char kSmallTable[] =
    "A,Z,N,state,symbol,half_life_s,decay,half_life,half_life_unit,half_life_unc,"
    "half_life_estimated,mass_excess_keV,mass_excess_unc_keV,mass_excess_estimated,"
    "excitation_keV,excitation_unc_keV,excitation_estimated,jpi,discovery,abundance,"
    "abundance_unc,decay_modes\n"
    "1,0,1,0,n,609.8,B-,609.8,s,0.6,0,8071.3181,0.0004,0,,,0,1/2+*,1932,,,B-=100\n"
    "1,1,0,0,H,inf,stable,stbl,,,0,7288.971064,0.000013,0,,,0,1/2+*,1920,99.9855,78,\n"
    "2,1,1,0,H,inf,stable,stbl,,,0,13135.722895,0.000015,0,,,0,1+*,1932,0.0145,78,\n"
    "3,1,2,0,H,388781328.32,B-,12.32,y,0.02,0,14949.81090,0.00008,0,,,0,1/2+*,1934,,,B-=100\n"
    "3,2,1,0,He,inf,stable,stbl,,,0,14931.21888,0.00006,0,,,0,1/2+*,1934,0.0002,2,\n"
    "4,2,2,1,He,1e-21,IT,1,zs,,1,30000,100,1,27000,100,1,0+,,,,IT=100\n";

// Every line after the fixed block is a data line "AAA ZZZ S C" with an
// optional blank and text of 1 to 14 bytes, ended by CR LF.
bool data_lines_are_laid_out(const std::string& source) {
  std::istringstream lines(source);
  std::string line;
  int accepted = 0;
  while (std::getline(lines, line)) {
    if (line.empty() || line.back() != '\r') return false;
    line.pop_back();
    if (line.empty() || line[0] == '*') continue;
    if (++accepted <= 25) continue;
    if (line.size() < 11 || line[3] != ' ' || line[7] != ' ' || line[9] != ' ') return false;
    if (line[8] != '0' && line[8] != '1') return false;
    if (line[10] < '1' || line[10] > '9') return false;
    if (line.size() > 11 && (line[11] != ' ' || line.size() > 12 + 14 || line.size() == 12)) {
      return false;
    }
  }
  return accepted >= 25;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::ScratchDir scratch;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  formats::DecodedNuclideTable table = formats::decode_nuclide_table(input);
  if (!table.error) {
    formats::DecodedNuclideTable again =
        formats::decode_nuclide_table(formats::encode_nuclide_table(table.states));
    fuzzing::check(!again.error && again.states == table.states,
                   "a table that does not round-trip");
    for (const formats::NuclideProperties& state : table.states) {
      std::vector<nuclides::DecayMode> modes = nuclides::parse_decay_modes(state.decay_modes);
      std::string main = nuclides::main_decay_mode(modes);
      fuzzing::check(main.empty() == modes.empty(), "a main decay mode of no mode");
      const std::vector<nuclides::DecayBranch> branches = nuclides::decay_branches(modes);
      std::size_t listed = 0;
      for (std::size_t i = 0; i < branches.size(); ++i) {
        listed += branches[i].role != nuclides::BranchRole::kRemainder;
        fuzzing::check(branches[i].total < static_cast<int>(i), "a part before its total");
      }
      fuzzing::check(listed == modes.size(), "a decay mode lost or made twice as a branch");
      const int end = nuclides::main_branch(branches);
      fuzzing::check(end < static_cast<int>(branches.size()) && (end < 0) == modes.empty(),
                     "a main branch that is none of the branches");
      (void)nuclides::half_life_text(state);
      (void)nuclides::half_life_seconds(state);
    }
    const nuclides::MassTable masses{nuclides::NuclideTable(table.states)};
    for (const nuclides::NuclideMasses& nuclide : masses.nuclides()) {
      for (const std::optional<nuclides::MassValue>& value : nuclide.values) {
        if (!value) continue;
        fuzzing::check(std::isfinite(value->kev) && std::isfinite(value->uncertainty_kev) &&
                           value->uncertainty_kev >= 0,
                       "a mass quantity that is no finite number");
        fuzzing::check(!nuclides::mass_value_text(*value).value.empty(),
                       "a mass quantity without its text");
      }
    }
  } else {
    fuzzing::check(table.error->line >= 1, "an error without its line");
  }

  scratch.clear();
  scratch.write("table.csv", kSmallTable);
  scratch.write("user.csv", input.empty() ? input : input.substr(1));
  const bool bins = !input.empty() && (input[0] & 1) != 0;
  std::vector<std::string> arguments = {"--data",  "table.csv", "--csv", "user.csv",
                                        "--value", "v",         "-o",    "out.cmp"};
  if (bins) {
    arguments.insert(arguments.end(), {"--bins", "1,10", "--isomers"});
  } else {
    arguments.insert(arguments.end(), {"--categories", "--text-column", "t"});
  }
  dosfs::FileSystem fs(scratch.path());
  std::ostringstream out;
  std::ostringstream err;
  int status = tools::run_make_chart(arguments, out, err, fs);
  fuzzing::check(status == 0 || status == 1, "an exit status other than 0 or 1");
  std::string source;
  const bool written = scratch.read("out.cmp", source);
  fuzzing::check(written == (status == 0), "a source written on failure, or none on success");
  if (written) fuzzing::check(data_lines_are_laid_out(source), "a data line OKAPIX misreads");
  fuzzing::check(scratch.count("") == (written ? 3u : 2u), "a temporary file left behind");
  return 0;
}
