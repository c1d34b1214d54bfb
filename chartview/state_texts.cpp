// The texts of a nuclide state's properties; see state_texts.h.
#include "chartview/state_texts.h"

#include <initializer_list>
#include <string_view>

#include "nuclides/properties.h"

namespace viewer {
namespace {

// The pieces one after the other (and no "literal" + std::string&&, which
// GCC 12 warns about wrongly).
std::string joined(std::initializer_list<std::string_view> pieces) {
  // Some pieces are views of temporary strings, such as what shown_unit returns. Those live until
  // the caller's full expression ends, and by then their characters are copied here.
  std::string out;
  for (std::string_view piece : pieces) out += piece;
  return out;
}

// Strips spaces only, not tabs. The result is a view into the caller's characters and must not
// outlive them.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool starts_with_digit(std::string_view text) {
  return !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '.');
}

// The length of the number at the start of text: digits, a decimal point,
// an exponent ("1.6e-5"; not the E of a unit, "1.6Ey").
std::size_t number_length(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) ++i;
  // An exponent counts only if a digit follows the e and its optional sign. "1.6e-5" moves i from
  // 3 to 6; in "1.6Ey" the y stops the attempt and i stays 3, leaving "Ey" as the unit.
  if (i > 0 && i + 1 < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
      i = j;
    }
  }
  return i;
}

// "<26 ns" as "< 26 ns", ">1.6Zy" as "> 1.6 Zy", "~40" as "≈ 40": a limit
// or an approximation, its unit shown as the page shows units.
std::string shown_limit(std::string_view text) {
  text = trimmed(text);
  std::string out;
  if (!text.empty() && (text[0] == '<' || text[0] == '>' || text[0] == '~')) {
    out = text[0] == '~' ? "≈" : std::string(1, text[0]);
    out += ' ';
    text = trimmed(text.substr(1));
  }
  const std::size_t length = number_length(text);
  std::string_view unit = trimmed(text.substr(length));
  // Without a number or without a unit there is nothing to space out, so the rest goes through as
  // it stands: "~40" ends here as "≈ 40".
  if (length == 0 || unit.empty()) return out + std::string(text);
  return joined({out, text.substr(0, length), " ", shown_unit(unit)});
}

// A value with its uncertainty as printed: "0.02" gives "12.32 ± 0.02",
// "+18-8" gives "12 +18 −8"; a limit ("<26 ns") follows in brackets, after
// the unit, so it is not put here (second is true then).
std::string with_uncertainty(std::string_view value, std::string_view uncertainty,
                             bool& limit_after) {
  std::string text = shown_limit(value);
  uncertainty = trimmed(uncertainty);
  limit_after = false;
  std::string u(uncertainty);
  // The trailing # is a mark, not a digit. If nothing else was given, the value stands alone.
  if (!u.empty() && u.back() == '#') u.pop_back();
  if (u.empty()) return text;
  if (starts_with_digit(u)) return joined({text, " ± ", u});
  if (u[0] == '+') {
    // For "+18-8" the minus is found at index 3, so the upper part is the two characters from
    // index 1 and the lower part all after the minus. A plus without a minus falls through to the
    // limit case.
    std::size_t minus = u.find('-', 1);
    if (minus != std::string::npos) {
      return joined({text, " +", std::string_view(u).substr(1, minus - 1), " −",
                     std::string_view(u).substr(minus + 1)});
    }
  }
  // Whatever is neither a plain number nor a plus-minus pair is left to the caller, which must
  // first append the unit and then the bracket.
  limit_after = true;
  return text;
}

std::string energy(std::string_view value, std::string_view uncertainty) {
  // An empty value gives an empty text, so that no bare " keV" is shown.
  if (trimmed(value).empty()) return "";
  bool limit = false;
  std::string text = with_uncertainty(value, uncertainty, limit);
  text += " keV";
  if (limit) text += joined({" (", shown_limit(uncertainty), ")"});
  return text;
}

std::string intensity_text(const nuclides::DecayMode& mode) {
  if (mode.intensity.empty()) return "(intensity unknown)";
  std::string text;
  // Any other relation, an empty one included, puts no sign before the number.
  if (mode.relation == "~") text += "≈ ";
  if (mode.relation == "<=") text += "≤ ";
  if (mode.relation == "<" || mode.relation == ">") text += mode.relation + " ";
  // The uncertainty is the evaluation's short form, in units of the last
  // digit: 97.4(4), 5.44(7)e-5, 12(+8-3).
  std::string value = mode.intensity;
  std::string exponent;
  // The exponent is split off so that the uncertainty lands next to the digits it refers to:
  // "5.44e-5" with uncertainty "7" becomes "5.44" + "(7)" + "e-5".
  if (std::size_t e = value.find_first_of("eE"); e != std::string::npos) {
    exponent = value.substr(e);
    value.resize(e);
  }
  text += value;
  if (!mode.uncertainty.empty()) text += joined({"(", mode.uncertainty, ")"});
  text += exponent;
  text += " %";
  if (mode.estimated) text += " (estimated)";
  if (!mode.note.empty()) text += joined({" ", mode.note});
  return text;
}

}  // namespace

// Matches the whole unit, so "ms" or "My" comes back unchanged.
std::string shown_unit(std::string_view unit) {
  if (unit == "us") return "µs";
  if (unit == "m") return "min";
  return std::string(unit);
}

StateTexts state_texts(const formats::NuclideProperties& state) {
  StateTexts texts;
  // The two marker values are tested before the general case, which would otherwise print them as
  // if they were numbers with a unit.
  if (state.half_life == formats::kStableHalfLife) {
    texts.half_life = "stable";
    // For a stable state the uncertainty field can hold a lower limit: ">45Py" gives "stable (> 45
    // Py)".
    if (!trimmed(state.half_life_unc).empty()) {
      texts.half_life += joined({" (", shown_limit(state.half_life_unc), ")"});
    }
  } else if (state.half_life == formats::kParticleUnstable) {
    texts.half_life = "particle-unstable";
  } else if (!state.half_life.empty()) {
    bool limit = false;
    texts.half_life = with_uncertainty(state.half_life, state.half_life_unc, limit);
    if (!state.half_life_unit.empty()) {
      texts.half_life += joined({" ", shown_unit(state.half_life_unit)});
    }
    // Comes after the unit, since the limit carries a unit of its own.
    if (limit) texts.half_life += joined({" (", shown_limit(state.half_life_unc), ")"});
  }
  texts.half_life_estimated = state.half_life_estimated;
  texts.stable = nuclides::is_stable(state);
  // Takes the marks out wherever they stand: "(1/2+)#" gives "(1/2+)" with spin_estimated set,
  // while a * is dropped without a trace.
  for (char c : state.jpi) {
    if (c == '#') {
      texts.spin_estimated = true;
    } else if (c != '*') {
      texts.spin += c;
    }
  }
  texts.spin = std::string(trimmed(texts.spin));
  texts.mass_excess = energy(state.mass_excess_kev, state.mass_excess_unc_kev);
  texts.mass_excess_estimated = state.mass_excess_estimated;
  // Only states numbered above 0 get an excitation energy; for the others the text stays empty.
  if (state.state > 0) {
    texts.excitation = energy(state.excitation_kev, state.excitation_unc_kev);
    texts.excitation_estimated = state.excitation_estimated;
  }
  if (!trimmed(state.abundance).empty()) {
    texts.abundance = std::string(trimmed(state.abundance));
    if (!trimmed(state.abundance_unc).empty()) {
      texts.abundance += joined({"(", trimmed(state.abundance_unc), ")"});
    }
    texts.abundance += " %";
  }
  const std::vector<nuclides::DecayBranch> branches =
      nuclides::decay_branches(nuclides::parse_decay_modes(state.decay_modes));
  texts.main_branch = nuclides::main_branch(branches);
  // The main mode is the main branch itself unless that branch is part of a total, in which case
  // it is the total's index. A negative index means none, so it must be ruled out before branches
  // is indexed.
  texts.main_mode = texts.main_branch;
  if (texts.main_branch >= 0) {
    const int total = branches[static_cast<std::size_t>(texts.main_branch)].total;
    if (total >= 0) texts.main_mode = total;
  }
  // One entry per branch, in the same order: main_mode and main_branch are indices into branches
  // and are used on modes, so skipping or sorting entries here would make them point at the wrong
  // mode.
  for (const nuclides::DecayBranch& branch : branches) {
    texts.modes.push_back({branch.mode.mode, intensity_text(branch.mode), branch.role});
  }
  return texts;
}

}  // namespace viewer
