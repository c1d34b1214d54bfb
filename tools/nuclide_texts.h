// The texts okapix-make-chart gives each nuclide, as --text names them: a
// property of the state as the table prints it, or a quantity of the masses
// of its ground state (colourings/colourings.h says which) in keV, "#"
// after a value that rests on an estimated mass.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/nuclide_table.h"
#include "nuclides/masses.h"

namespace tools {

using formats::NuclideProperties;

class TextKind {
 public:
  // A property of the state; text_of nullptr for no text.
  TextKind(std::string_view name, std::string_view about,
           std::string (*text_of)(const NuclideProperties& state));
  // A quantity of the masses: the value of the ground state, none for an
  // isomer or a nuclide without the value.
  TextKind(std::string_view name, std::string_view about, nuclides::MassQuantity quantity);

  std::string_view name() const { return name_; }
  std::string_view about() const { return about_; }  // for the header lines
  // No text at all (--text none).
  bool none() const { return text_of_ == nullptr && !quantity_; }
  // The text of a state, 14 characters at most; empty for none.
  std::string text(const NuclideProperties& state, const nuclides::MassTable& masses) const;

 private:
  std::string_view name_;
  std::string_view about_;
  std::string (*text_of_)(const NuclideProperties& state) = nullptr;
  std::optional<nuclides::MassQuantity> quantity_;
};

// In the order the help lists them, "none" last.
const std::vector<TextKind>& text_kinds();
const TextKind* text_kind_named(std::string_view name);

}  // namespace tools
