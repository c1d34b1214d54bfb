// The table of the chemical elements; see elements.h.
#include "nuclides/elements.h"

#include <array>
#include <utility>

#include "dosfs/dos_path.h"

namespace nuclides {
namespace {

// The position in the table is Z, and the lookups below return or use it directly, so a row
// inserted or swapped out of order changes the proton number of elements without any compile
// error. A row too many does not compile, but a row too few leaves an empty symbol and name at the
// end.
constexpr std::array<Element, kMaxElementZ + 1> kElements = {{
    {"n", "neutron"},         // 0
    {"H", "hydrogen"},        // 1
    {"He", "helium"},         // 2
    {"Li", "lithium"},        // 3
    {"Be", "beryllium"},      // 4
    {"B", "boron"},           // 5
    {"C", "carbon"},          // 6
    {"N", "nitrogen"},        // 7
    {"O", "oxygen"},          // 8
    {"F", "fluorine"},        // 9
    {"Ne", "neon"},           // 10
    {"Na", "sodium"},         // 11
    {"Mg", "magnesium"},      // 12
    {"Al", "aluminium"},      // 13
    {"Si", "silicon"},        // 14
    {"P", "phosphorus"},      // 15
    {"S", "sulfur"},          // 16
    {"Cl", "chlorine"},       // 17
    {"Ar", "argon"},          // 18
    {"K", "potassium"},       // 19
    {"Ca", "calcium"},        // 20
    {"Sc", "scandium"},       // 21
    {"Ti", "titanium"},       // 22
    {"V", "vanadium"},        // 23
    {"Cr", "chromium"},       // 24
    {"Mn", "manganese"},      // 25
    {"Fe", "iron"},           // 26
    {"Co", "cobalt"},         // 27
    {"Ni", "nickel"},         // 28
    {"Cu", "copper"},         // 29
    {"Zn", "zinc"},           // 30
    {"Ga", "gallium"},        // 31
    {"Ge", "germanium"},      // 32
    {"As", "arsenic"},        // 33
    {"Se", "selenium"},       // 34
    {"Br", "bromine"},        // 35
    {"Kr", "krypton"},        // 36
    {"Rb", "rubidium"},       // 37
    {"Sr", "strontium"},      // 38
    {"Y", "yttrium"},         // 39
    {"Zr", "zirconium"},      // 40
    {"Nb", "niobium"},        // 41
    {"Mo", "molybdenum"},     // 42
    {"Tc", "technetium"},     // 43
    {"Ru", "ruthenium"},      // 44
    {"Rh", "rhodium"},        // 45
    {"Pd", "palladium"},      // 46
    {"Ag", "silver"},         // 47
    {"Cd", "cadmium"},        // 48
    {"In", "indium"},         // 49
    {"Sn", "tin"},            // 50
    {"Sb", "antimony"},       // 51
    {"Te", "tellurium"},      // 52
    {"I", "iodine"},          // 53
    {"Xe", "xenon"},          // 54
    {"Cs", "caesium"},        // 55
    {"Ba", "barium"},         // 56
    {"La", "lanthanum"},      // 57
    {"Ce", "cerium"},         // 58
    {"Pr", "praseodymium"},   // 59
    {"Nd", "neodymium"},      // 60
    {"Pm", "promethium"},     // 61
    {"Sm", "samarium"},       // 62
    {"Eu", "europium"},       // 63
    {"Gd", "gadolinium"},     // 64
    {"Tb", "terbium"},        // 65
    {"Dy", "dysprosium"},     // 66
    {"Ho", "holmium"},        // 67
    {"Er", "erbium"},         // 68
    {"Tm", "thulium"},        // 69
    {"Yb", "ytterbium"},      // 70
    {"Lu", "lutetium"},       // 71
    {"Hf", "hafnium"},        // 72
    {"Ta", "tantalum"},       // 73
    {"W", "tungsten"},        // 74
    {"Re", "rhenium"},        // 75
    {"Os", "osmium"},         // 76
    {"Ir", "iridium"},        // 77
    {"Pt", "platinum"},       // 78
    {"Au", "gold"},           // 79
    {"Hg", "mercury"},        // 80
    {"Tl", "thallium"},       // 81
    {"Pb", "lead"},           // 82
    {"Bi", "bismuth"},        // 83
    {"Po", "polonium"},       // 84
    {"At", "astatine"},       // 85
    {"Rn", "radon"},          // 86
    {"Fr", "francium"},       // 87
    {"Ra", "radium"},         // 88
    {"Ac", "actinium"},       // 89
    {"Th", "thorium"},        // 90
    {"Pa", "protactinium"},   // 91
    {"U", "uranium"},         // 92
    {"Np", "neptunium"},      // 93
    {"Pu", "plutonium"},      // 94
    {"Am", "americium"},      // 95
    {"Cm", "curium"},         // 96
    {"Bk", "berkelium"},      // 97
    {"Cf", "californium"},    // 98
    {"Es", "einsteinium"},    // 99
    {"Fm", "fermium"},        // 100
    {"Md", "mendelevium"},    // 101
    {"No", "nobelium"},       // 102
    {"Lr", "lawrencium"},     // 103
    {"Rf", "rutherfordium"},  // 104
    {"Db", "dubnium"},        // 105
    {"Sg", "seaborgium"},     // 106
    {"Bh", "bohrium"},        // 107
    {"Hs", "hassium"},        // 108
    {"Mt", "meitnerium"},     // 109
    {"Ds", "darmstadtium"},   // 110
    {"Rg", "roentgenium"},    // 111
    {"Cn", "copernicium"},    // 112
    {"Nh", "nihonium"},       // 113
    {"Fl", "flerovium"},      // 114
    {"Mc", "moscovium"},      // 115
    {"Lv", "livermorium"},    // 116
    {"Ts", "tennessine"},     // 117
    {"Og", "oganesson"},      // 118
}};

}  // namespace

// Takes any int: -1 and 119 both give "?". The view refers to the constant table or to a literal,
// so it stays valid for the whole run of the program.
std::string_view element_symbol(int z) {
  if (z >= 0 && z <= kMaxElementZ) return kElements[static_cast<std::size_t>(z)].symbol;
  return "?";
}

// Shares its range check with element_symbol(), so a Z that has a symbol also has a name; 0 gives
// "neutron".
std::string_view element_name(int z) {
  if (z >= 0 && z <= kMaxElementZ) return kElements[static_cast<std::size_t>(z)].name;
  return "unknown element";
}

// Works in two passes, the exact spelling first, because "n" and "N" differ only in case and mean
// Z = 0 and Z = 7. "CO" fails the first pass and is found as cobalt, 27, in the second. A result
// of 0 is a real answer, the neutron, so callers must test whether the optional holds a value, not
// whether the number is nonzero.
std::optional<int> element_z(std::string_view symbol) {
  for (std::size_t z = 0; z < kElements.size(); ++z) {
    if (kElements[z].symbol == symbol) return static_cast<int>(z);
  }
  // "n" is the neutron only as written: in any other case it is nitrogen.
  for (std::size_t z = 1; z < kElements.size(); ++z) {
    // From hydrogen on, no two symbols differ only in letter case, so the first hit is the only
    // one.
    if (dosfs::equal_ignoring_case(kElements[z].symbol, symbol)) return static_cast<int>(z);
  }
  // Symbols outside the table end here, among them "Lw", which the pattern table of the
  // personal-file scanner uses for lawrencium; this table knows it only as "Lr".
  return std::nullopt;
}

// One pass that ignores case is enough here, since the names in the table differ by more than
// case. Z = 0 takes part, so "Neutron" gives 0. The whole name has to match: "titan" does not find
// titanium.
std::optional<int> element_z_named(std::string_view name) {
  for (std::size_t z = 0; z < kElements.size(); ++z) {
    if (dosfs::equal_ignoring_case(kElements[z].name, name)) return static_cast<int>(z);
  }
  // The other spellings in use.
  constexpr std::pair<std::string_view, int> kOther[] = {
      {"aluminum", 13}, {"sulphur", 16}, {"cesium", 55}};
  // These spellings are for lookup only. "Aluminum" gives 13, but element_name(13) still returns
  // "aluminium".
  for (const auto& [other, z] : kOther) {
    if (dosfs::equal_ignoring_case(other, name)) return z;
  }
  // Abbreviations and symbols land here too: "Sn" is not a name, so it gives none, while
  // element_z() finds it.
  return std::nullopt;
}

}  // namespace nuclides
