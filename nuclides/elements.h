// The chemical elements by proton number Z: symbol and English name, with
// the neutron as Z = 0 ("n"), up to oganesson (Z = 118).
#pragma once

#include <optional>
#include <string_view>

namespace nuclides {

inline constexpr int kMaxElementZ = 118;

struct Element {
  std::string_view symbol;  // "Sn"
  std::string_view name;    // "tin"
};

// The element of proton number z; "?" and "unknown element" beyond the
// table (Col2.if1 stores Z in a byte).
std::string_view element_symbol(int z);
std::string_view element_name(int z);

// The proton number of symbol, or none: as written, else ignoring letter
// case among the elements ("N" and "NB" are nitrogen and niobium; "n" is the
// neutron).
std::optional<int> element_z(std::string_view symbol);

// The proton number of the element of that English name in any letter case
// ("uranium", "Tin"; "aluminum", "cesium" and "sulphur" as well), or none.
std::optional<int> element_z_named(std::string_view name);

}  // namespace nuclides
