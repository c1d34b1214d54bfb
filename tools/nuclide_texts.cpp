/*
 * Turns a nuclide state into the short label that stands for it in a chart. A fixed table pairs
 * each option name with either a function that reads the state's own properties or a mass quantity
 * to look up. Callers find an entry by its name and then ask it for the text of each state,
 * passing the mass table along.
 */
#include "tools/nuclide_texts.h"

#include "nuclides/properties.h"

namespace tools {
namespace {

std::string half_life_text(const NuclideProperties& s) { return nuclides::half_life_text(s); }
std::string jpi_text(const NuclideProperties& s) { return s.jpi; }
std::string discovery_text(const NuclideProperties& s) {
  return s.discovery ? std::to_string(*s.discovery) : "";
}
std::string mass_excess_text(const NuclideProperties& s) { return nuclides::mass_excess_text(s); }
std::string decay_text(const NuclideProperties& s) { return s.decay; }
std::string abundance_text(const NuclideProperties& s) {
  // An unknown abundance gives no text at all, not a percent sign on its own.
  return s.abundance.empty() ? "" : s.abundance + " %";
}

}  // namespace

TextKind::TextKind(std::string_view name, std::string_view about,
                   std::string (*text_of)(const NuclideProperties& state))
    : name_(name), about_(about), text_of_(text_of) {}

TextKind::TextKind(std::string_view name, std::string_view about, nuclides::MassQuantity quantity)
    : name_(name), about_(about), quantity_(quantity) {}

std::string TextKind::text(const NuclideProperties& state,
                           const nuclides::MassTable& masses) const {
  // An entry has a function or a quantity, not both; "none" has neither and ends at the empty text
  // below.
  if (text_of_ != nullptr) return text_of_(state);
  // An isomer gets no text here, as the ground state's value would be wrong for it.
  if (!quantity_ || state.state != 0) return "";
  std::optional<nuclides::MassValue> value = masses.value(state.z, state.n, *quantity_);
  if (!value) return "";
  return nuclides::mass_value_text(*value).value + (value->estimated ? "#" : "");
}

const std::vector<TextKind>& text_kinds() {
  using nuclides::MassQuantity;
  // Built once at the first call and not changed afterwards, so the pointers text_kind_named
  // returns into it stay valid.
  static const std::vector<TextKind> list = {
      {"half-life", "half-life", half_life_text},
      {"jpi", "spin and parity", jpi_text},
      {"discovery", "year of discovery", discovery_text},
      {"mass-excess", "mass excess (keV)", mass_excess_text},
      {"decay", "main decay mode", decay_text},
      {"abundance", "abundance", abundance_text},
      {"binding-energy", "B/A in keV", MassQuantity::kBindingEnergyPerNucleon},
      {"s-n", "S(n) in keV", MassQuantity::kNeutronSeparation},
      {"s-p", "S(p) in keV", MassQuantity::kProtonSeparation},
      {"s-2n", "S(2n) in keV", MassQuantity::kTwoNeutronSeparation},
      {"s-2p", "S(2p) in keV", MassQuantity::kTwoProtonSeparation},
      {"q-alpha", "Q(alpha) in keV", MassQuantity::kAlphaDecay},
      {"q-beta-minus", "Q(beta-) in keV", MassQuantity::kBetaMinusDecay},
      {"q-ec", "Q(EC) in keV", MassQuantity::kElectronCapture},
      {"none", "none", nullptr},
  };
  return list;
}

// The name must match exactly, case included; an unknown one gives nullptr.
const TextKind* text_kind_named(std::string_view name) {
  for (const TextKind& kind : text_kinds()) {
    if (kind.name() == name) return &kind;
  }
  return nullptr;
}

}  // namespace tools
