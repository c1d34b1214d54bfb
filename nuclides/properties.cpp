/*
 * Turns the text fields of a nuclide state into numbers, texts to show and a structured list of
 * its decays. A decay_modes field goes through three steps: parse_decay_modes splits it into
 * modes, decay_branches arranges these under their totals and works out what delayed emissions
 * leave of a total, and main_branch picks the index of the leading end. The last step relies on
 * the order and the total indices that decay_branches sets. Intensities stay texts throughout, so
 * that their digits survive, and are converted by intensity_of where they must be compared or
 * subtracted.
 */
#include "nuclides/properties.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "nuclides/rounding.h"

namespace nuclides {
namespace {

// 365.2422 times 86400 is 31556926.08; the fraction of a second is dropped.
constexpr double kYear = 31556926.0;  // 365.2422 d

// From the longest to the shortest. Case matters in the names: "My" is a million years, "ms" a
// millisecond and "m" a minute.
constexpr std::array<TimeUnit, 21> kTimeUnits = {{
    {"Yy", 1e24 * kYear}, {"Zy", 1e21 * kYear}, {"Ey", 1e18 * kYear}, {"Py", 1e15 * kYear},
    {"Ty", 1e12 * kYear}, {"Gy", 1e9 * kYear},  {"My", 1e6 * kYear},  {"ky", 1e3 * kYear},
    {"y", kYear},         {"d", 86400.0},       {"h", 3600.0},        {"m", 60.0},
    {"s", 1.0},           {"ms", 1e-3},         {"us", 1e-6},         {"ns", 1e-9},
    {"ps", 1e-12},        {"fs", 1e-15},        {"as", 1e-18},        {"zs", 1e-21},
    {"ys", 1e-24},
}};

std::string_view trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The length of the number at the start of text: digits, a decimal point
// and digits, an exponent.
std::size_t number_length(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_digit(text[i])) ++i;
  // Digits before the point are not required: ".5" has length 2. A lone "." has length 1, and
  // to_double then refuses it.
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i;
  }
  // An exponent counts only when a digit follows it, so "12e" gives 2 and the "e" is left to the
  // caller. A leading sign is not part of the number, which lets intensity_of take "+18-8" apart.
  if (i > 0 && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

// Parses one entry of a decay_modes field into modes; an entry that lost
// its semicolon ("B+p ? 2p ?") gives two.
void parse_entry(std::string_view entry, std::vector<DecayMode>& modes) {
  entry = trim(entry);
  if (entry.empty()) return;
  DecayMode mode;
  // The mode's name runs up to the first relation sign, question mark or space. "B+p ? 2p ?" gives
  // "B+p" here and leaves "? 2p ?" for the steps below.
  std::size_t end = entry.find_first_of("=~<>? ");
  mode.mode = std::string(entry.substr(0, end));
  std::string_view rest = end == std::string_view::npos ? "" : trim(entry.substr(end));
  std::size_t relation = 0;
  while (relation < rest.size() &&
         std::string_view("=~<>").find(rest[relation]) != std::string_view::npos) {
    ++relation;
  }
  mode.relation = std::string(rest.substr(0, relation));
  rest = trim(rest.substr(relation));
  std::string_view after;
  // A question mark stands in place of an intensity. Whatever follows it is a further entry,
  // parsed by the call at the end.
  if (rest.starts_with('?')) {
    after = trim(rest.substr(1));
  } else {
    std::size_t length = number_length(rest);
    mode.intensity = std::string(rest.substr(0, length));
    rest.remove_prefix(length);
    // The order is number, "#", uncertainty, note. The "#" has to be taken off before the
    // uncertainty is cut out, or it would become part of that text.
    if (rest.starts_with('#')) {
      mode.estimated = true;
      rest.remove_prefix(1);
    }
    std::size_t note = rest.find('[');
    // Without a bracket, note is npos and the whole rest is the uncertainty. The note keeps its
    // brackets.
    mode.uncertainty = std::string(trim(rest.substr(0, note)));
    if (note != std::string_view::npos) mode.note = std::string(rest.substr(note));
  }
  // A relation without a number says nothing, as in "B+=?". With it cleared, a relation that is
  // set implies an intensity, and intensity_of can take an empty relation for "unknown".
  if (mode.intensity.empty()) mode.relation.clear();
  if (!mode.mode.empty() && mode.mode != "IS") modes.push_back(std::move(mode));
  // Comes after the push so that the modes keep the order of the field. Each call gets a shorter
  // text, so the recursion ends.
  if (!after.empty()) parse_entry(after, modes);
}

// The whole text has to be a number: an empty one, or one with anything left over such as "5 ",
// gives nullopt.
std::optional<double> to_double(std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// An intensity as a number: its value, its uncertainty (the larger side of
// an asymmetric one) and the decimal place of its last digit.
struct Intensity {
  double percent = 0;
  double uncertainty = 0;
  int decimals = 0;
};

std::optional<Intensity> intensity_of(const DecayMode& mode) {
  if (mode.relation.empty()) return std::nullopt;
  std::optional<double> value = to_double(mode.intensity);
  if (!value) return std::nullopt;
  Intensity out;
  out.percent = *value;
  // "5.44e-5": two decimals of the mantissa, five more from the exponent.
  const std::string_view text = mode.intensity;
  const std::size_t exponent = text.find_first_of("eE");
  const std::string_view mantissa = text.substr(0, exponent);
  const std::size_t point = mantissa.find('.');
  // Can end up negative: "5.44e-5" gives 2 + 5 = 7, while "1.2e3" gives 1 - 3 = -2, a last digit
  // worth 100.
  out.decimals =
      point == std::string_view::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  if (exponent != std::string_view::npos) {
    int power = 0;
    std::string_view digits = text.substr(exponent + 1);
    // from_chars takes a minus sign but no plus sign.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    std::from_chars(digits.data(), digits.data() + digits.size(), power);
    out.decimals -= power;
  }
  // In units of the last digit: "9", or "+18-8" (the larger side); one
  // written with a decimal point is in percent ("83.4 13.2").
  std::string_view rest = trim(mode.uncertainty);
  const double unit = rest.find('.') == std::string_view::npos ? std::pow(10.0, -out.decimals) : 1;
  // Takes one number per round and keeps the largest. With one decimal in the intensity, "+18-8"
  // gives 1.8 and then 0.8, so 1.8 stays. Text that is no number ends the loop with what was found
  // so far.
  while (!rest.empty()) {
    if (rest.front() == '+' || rest.front() == '-') rest.remove_prefix(1);
    const std::size_t length = number_length(rest);
    if (length == 0) break;
    out.uncertainty =
        std::max(out.uncertainty, unit * to_double(rest.substr(0, length)).value_or(0));
    rest.remove_prefix(length);
  }
  return out;
}

// The modes a mode can be a part of: a delayed emission of its beta decay,
// a share of electron capture and beta+; none for a mode that is no part.
std::span<const std::string_view> totals_of(std::string_view mode) {
  static constexpr std::array<std::string_view, 1> kBetaMinus = {"B-"};
  static constexpr std::array<std::string_view, 3> kElectronCapture = {"B+", "EC+B+", "EC"};
  static constexpr std::array<std::string_view, 2> kBetaPlus = {"B+", "EC+B+"};
  // The length test keeps "B-" and "B+" from being parts of themselves.
  if (mode.size() > 2 && mode.starts_with("B-")) return kBetaMinus;
  if (mode.size() > 2 && mode.starts_with("B+")) return kElectronCapture;
  if (mode == "e+") return kElectronCapture;
  // "EC" is missing from its own list for the same reason, yet it is in the list for "B+p", whose
  // total it can be. The order within a list does not matter; decay_branches goes by the order of
  // the modes.
  if (mode == "EC") return kBetaPlus;
  return {};
}

bool is_delayed(std::string_view mode) {
  return mode.size() > 2 && (mode.starts_with("B-") || mode.starts_with("B+"));
}

// What the total leaves to no delayed emission (see decay_branches);
// nullopt where nothing is left.
std::optional<DecayMode> remainder_of(const DecayMode& total, const std::vector<DecayMode>& modes,
                                      const std::vector<int>& parts) {
  DecayMode left;
  left.mode = total.mode;
  left.estimated = total.estimated;
  const std::optional<Intensity> whole = intensity_of(total);
  // With a total of unknown size the remainder exists but is unknown as well: a mode without
  // relation or intensity.
  if (!whole) return left;
  double percent = whole->percent;
  double variance = whole->uncertainty * whole->uncertainty;
  int decimals = whole->decimals;
  bool approximate = total.relation == "~";
  bool bound = false;  // a part that is a limit or unknown: no more than this is left
  for (int k : parts) {
    const DecayMode& part = modes[static_cast<std::size_t>(k)];
    left.estimated = left.estimated || part.estimated;
    const std::optional<Intensity> given = intensity_of(part);
    // The part may be anything from nothing up to its limit, so nothing is subtracted and the
    // result becomes an upper bound: 100 with a part "<5" leaves "<=100".
    if (!given || part.relation == "<") {
      bound = true;
      continue;
    }
    percent -= given->percent;
    decimals = std::max(decimals, given->decimals);
    if (part.relation == "=") variance += given->uncertainty * given->uncertainty;
    if (part.relation == "~") approximate = true;
    // At least this much goes to the part, so what is left is at most the difference: 100 with a
    // part ">20" leaves "<=80".
    if (part.relation == ">") bound = true;
  }
  if (total.relation == ">" && bound) return left;  // more than parts of unknown size leave
  // (Made from a view: GCC 12 warns wrongly of a literal assigned to a string.)
  std::string_view relation = bound ? "<=" : approximate ? "~" : "=";
  // A limit on the total carries over to the remainder. A total ">" with a bounded part has
  // returned above, since the two limits pull in opposite directions.
  if (total.relation == ">" || total.relation == "<") relation = total.relation;
  left.relation = std::string(relation);
  const double uncertainty = std::sqrt(variance);
  const std::optional<int> rounded = rounded_decimals(uncertainty);
  // Without an uncertainty to set the place, the finest decimals among the total and the
  // subtracted parts are used, held between 0 and kMostDecimals.
  const int places = rounded ? *rounded : std::clamp(decimals, 0, kMostDecimals);
  left.intensity = fixed_text(percent, places);
  const bool nothing = std::round(percent * std::pow(10.0, places)) <= 0;
  // The uncertainty is written in units of the last digit, as intensity_of reads it. 100 less 12.3
  // with uncertainty 0.9, shown to one decimal, gives "87.7" and "9". Such a remainder is kept
  // even when it rounds to zero.
  if (left.relation == "=" && rounded) {
    left.uncertainty = fixed_text(uncertainty * std::pow(10.0, places), 0);
  } else if (nothing) {
    // "More than 0" tells no more than that the size is unknown, so it is returned as unknown. In
    // the other cases a remainder that rounds to zero or less is dropped.
    if (left.relation == ">") {
      left.relation.clear();
      left.intensity.clear();
      return left;
    }
    return std::nullopt;
  }
  return left;
}

}  // namespace

std::span<const TimeUnit> time_units() { return kTimeUnits; }

std::optional<double> unit_seconds(std::string_view name) {
  for (const TimeUnit& unit : kTimeUnits) {
    if (unit.name == name) return unit.seconds;
  }
  return std::nullopt;
}

std::optional<double> half_life_seconds(const NuclideProperties& state) {
  // Infinity makes a stable state compare as longer-lived than any finite half-life; nullopt is
  // kept for an unknown one.
  if (state.half_life_s == formats::kStableSeconds) return std::numeric_limits<double>::infinity();
  if (state.half_life_s.empty()) return std::nullopt;
  return to_double(state.half_life_s);
}

bool is_stable(const NuclideProperties& state) {
  return state.half_life_s == formats::kStableSeconds;
}

std::string half_life_text(const NuclideProperties& state) {
  // Works from half_life, the number as printed in its own unit, not from half_life_s, which the
  // functions above read.
  if (state.half_life == formats::kStableHalfLife) return "stable";
  if (state.half_life.empty() || state.half_life == formats::kParticleUnstable) {
    return state.half_life;
  }
  // The "#" goes between number and unit: "5" and "ms" estimated give "5# ms".
  std::string text = state.half_life;
  if (state.half_life_estimated) text += '#';
  if (!state.half_life_unit.empty()) text += " " + state.half_life_unit;
  return text;
}

std::string mass_excess_text(const NuclideProperties& state) {
  if (state.mass_excess_kev.empty()) return "";
  return state.mass_excess_kev + (state.mass_excess_estimated ? "#" : "");
}

std::vector<DecayMode> parse_decay_modes(std::string_view field) {
  std::vector<DecayMode> modes;
  while (!field.empty()) {
    std::size_t end = field.find(';');
    parse_entry(field.substr(0, end), modes);
    // The last entry has no semicolon after it, hence the two cases. Empty entries, as between two
    // semicolons, are skipped by parse_entry.
    field.remove_prefix(end == std::string_view::npos ? field.size() : end + 1);
  }
  return modes;
}

std::string main_decay_mode(const std::vector<DecayMode>& modes) {
  const DecayMode* best = nullptr;
  std::optional<double> best_value;
  for (const DecayMode& mode : modes) {
    std::optional<double> value;
    if (!mode.relation.empty() && !mode.intensity.empty()) value = to_double(mode.intensity);
    // The first mode leads until a later one is strictly larger, so ties go to the earlier. If the
    // first has no value, nothing displaces it. Limits count as their number here.
    if (best == nullptr) {
      best = &mode;
      best_value = value;
    } else if (value && best_value && *value > *best_value) {
      best = &mode;
      best_value = value;
    }
  }
  return best == nullptr ? "" : best->mode;
}

std::vector<DecayBranch> decay_branches(const std::vector<DecayMode>& modes) {
  // The total of each mode, or -1: the first listed before it that it can
  // be a part of and that is no part itself.
  std::vector<int> total_of(modes.size(), -1);
  for (std::size_t i = 0; i < modes.size(); ++i) {
    const std::span<const std::string_view> totals = totals_of(modes[i].mode);
    for (std::size_t j = 0; j < i && total_of[i] < 0; ++j) {
      // A mode that is itself a part cannot be a total, which keeps the nesting one level deep:
      // with B+, EC and B+p listed in that order, both EC and B+p go under B+.
      if (total_of[j] < 0 &&
          std::find(totals.begin(), totals.end(), modes[j].mode) != totals.end()) {
        total_of[i] = static_cast<int>(j);
      }
    }
  }
  std::vector<DecayBranch> branches;
  for (std::size_t i = 0; i < modes.size(); ++i) {
    if (total_of[i] >= 0) continue;
    std::vector<int> shares;
    std::vector<int> delayed;
    // A total is listed before its parts, so searching from i + 1 finds them all.
    for (std::size_t k = i + 1; k < modes.size(); ++k) {
      if (total_of[k] != static_cast<int>(i)) continue;
      (is_delayed(modes[k].mode) ? delayed : shares).push_back(static_cast<int>(k));
    }
    // An index into branches, not modes; the two drift apart once a remainder is inserted. It has
    // to be taken before the push_back.
    const int total = static_cast<int>(branches.size());
    branches.push_back({modes[i], delayed.empty() ? BranchRole::kMode : BranchRole::kTotal, -1});
    for (int k : shares) {
      branches.push_back({modes[static_cast<std::size_t>(k)], BranchRole::kShare, total});
    }
    // Shares alone leave no remainder to work out; such a mode stays a kMode. For "B-=100;B-n=12"
    // the result is the total B-, the remainder B- of 88 and the delayed B-n.
    if (delayed.empty()) continue;
    if (std::optional<DecayMode> left = remainder_of(modes[i], modes, delayed)) {
      branches.push_back({std::move(*left), BranchRole::kRemainder, total});
    }
    for (int k : delayed) {
      branches.push_back({modes[static_cast<std::size_t>(k)], BranchRole::kDelayed, total});
    }
  }
  return branches;
}

int main_branch(const std::vector<DecayBranch>& branches) {
  std::vector<DecayMode> own;
  for (const DecayBranch& branch : branches) {
    // Parts are left out, so that a total competes with the other modes as a whole and not against
    // its own parts.
    if (branch.total < 0) own.push_back(branch.mode);
  }
  const std::string main = main_decay_mode(own);
  int total = -1;
  for (std::size_t i = 0; i < branches.size() && total < 0; ++i) {
    if (branches[i].total < 0 && branches[i].mode.mode == main) total = static_cast<int>(i);
  }
  // A mode without delayed emissions is itself the end. An empty list returns -1 here.
  if (total < 0 || branches[static_cast<std::size_t>(total)].role != BranchRole::kTotal) {
    return total;
  }
  // The largest end of the total: a remainder that is a bound counts as its
  // value; a part of unknown size, or given as an upper limit, never wins.
  int best = -1;
  std::optional<double> best_percent;
  bool unknown_remainder = false;
  for (std::size_t i = static_cast<std::size_t>(total) + 1; i < branches.size(); ++i) {
    const DecayBranch& branch = branches[i];
    // A share divides the total in another way and is no end of its own beside the remainder and
    // the delayed emissions.
    if (branch.total != total || branch.role == BranchRole::kShare) continue;
    std::optional<Intensity> given = intensity_of(branch.mode);
    if (branch.role == BranchRole::kDelayed && branch.mode.relation == "<") given.reset();
    // The first candidate is taken even without a value. decay_branches puts the remainder, if
    // there is one, ahead of the delayed parts, so it also wins a tie.
    if (best < 0) {
      best = static_cast<int>(i);
      best_percent = given ? std::optional<double>(given->percent) : std::nullopt;
      unknown_remainder = branch.role == BranchRole::kRemainder && !given;
      continue;
    }
    if (!given) continue;
    // Against a remainder of unknown size a part needs at least 50 percent, since the remainder
    // could otherwise be the larger: 60 wins, 30 does not. Against a delayed part of unknown size
    // any known value wins.
    const bool beats =
        best_percent ? given->percent > *best_percent : !unknown_remainder || given->percent >= 50;
    if (beats) {
      best = static_cast<int>(i);
      best_percent = given->percent;
      unknown_remainder = false;
    }
  }
  return best < 0 ? total : best;
}

}  // namespace nuclides
