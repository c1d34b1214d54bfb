#include "okapix/index/personal_rules.h"

#include <cstdint>
#include <cstring>

#include "formats/index_file.h"
#include "okapix/text/decimal.h"

namespace okapix {

// Built from the symbols of hydrogen to meitnerium in order of Z (lawrencium
// written "lw"): " sym)" for each, without the blank for na, fe, zr, xe, er,
// pb and cm, and for each one-letter symbol but i a second pattern "sym ".
constexpr std::array<std::string_view, 122> kElementPatternTable = {
    " h)",  "h ",   " he)", " li)", " be)", " b)",  "b ",   " c)",  "c ",   " n)",  "n ",   " o)",
    "o ",   " f)",  "f ",   " ne)", "na)",  " mg)", " al)", " si)", " p)",  "p ",   " s)",  "s ",
    " cl)", " ar)", " k)",  "k ",   " ca)", " sc)", " ti)", " v)",  "v ",   " cr)", " mn)", "fe)",
    " co)", " ni)", " cu)", " zn)", " ga)", " ge)", " as)", " se)", " br)", " kr)", " rb)", " sr)",
    " y)",  "y ",   "zr)",  " nb)", " mo)", " tc)", " ru)", " rh)", " pd)", " ag)", " cd)", " in)",
    " sn)", " sb)", " te)", " i)",  "xe)",  " cs)", " ba)", " la)", " ce)", " pr)", " nd)", " pm)",
    " sm)", " eu)", " gd)", " tb)", " dy)", " ho)", "er)",  " tm)", " yb)", " lu)", " hf)", " ta)",
    " w)",  "w ",   " re)", " os)", " ir)", " pt)", " au)", " hg)", " tl)", "pb)",  " bi)", " po)",
    " at)", " rn)", " fr)", " ra)", " ac)", " th)", " pa)", " u)",  "u ",   " np)", " pu)", " am)",
    "cm)",  " bk)", " cf)", " es)", " fm)", " md)", " no)", " lw)", " rf)", " db)", " sg)", " bh)",
    " hs)", " mt)",
};

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Position of "$(" in line, or npos.
std::size_t find_entry_marker(std::string_view line) {
  std::size_t from = 0;
  while (true) {
    std::size_t dollar = line.find('$', from);
    if (dollar == std::string_view::npos || dollar + 1 >= line.size())
      return std::string_view::npos;
    if (line[dollar + 1] == '(') return dollar;
    from = dollar + 1;
  }
}

// The element patterns take four forms: "x " and " x)" for one-letter
// symbols, " xy)" and "xy)" for two-letter ones. Sorted by form into tables
// of letters, they let one pass over the line find whether any pattern
// occurs, looking back from each blank and each ")".
struct PatternForms {
  std::array<bool, 256> letter_blank{};              // "x "
  std::array<bool, 256> blank_letter_paren{};        // " x)"
  std::array<std::uint32_t, 26> pair_paren{};        // "xy)": bit y of entry x
  std::array<std::uint32_t, 26> blank_pair_paren{};  // " xy)": bit y of entry x
};

constexpr bool is_lower_letter(char c) { return c >= 'a' && c <= 'z'; }

constexpr PatternForms sort_by_form(const std::array<std::string_view, 122>& patterns) {
  PatternForms forms;
  for (std::string_view p : patterns) {
    auto letter = [](char c) { return static_cast<unsigned char>(c); };
    auto bit = [](char c) { return std::uint32_t{1} << (c - 'a'); };
    if (p.size() == 2 && is_lower_letter(p[0]) && p[1] == ' ') {
      forms.letter_blank[letter(p[0])] = true;
    } else if (p.size() == 3 && p[0] == ' ' && is_lower_letter(p[1]) && p[2] == ')') {
      forms.blank_letter_paren[letter(p[1])] = true;
    } else if (p.size() == 3 && is_lower_letter(p[0]) && is_lower_letter(p[1]) && p[2] == ')') {
      forms.pair_paren[static_cast<std::size_t>(p[0] - 'a')] |= bit(p[1]);
    } else if (p.size() == 4 && p[0] == ' ' && is_lower_letter(p[1]) && is_lower_letter(p[2]) &&
               p[3] == ')') {
      forms.blank_pair_paren[static_cast<std::size_t>(p[1] - 'a')] |= bit(p[2]);
    } else {
      throw "an element pattern of no known form";  // stops the compilation
    }
  }
  return forms;
}

constexpr PatternForms kPatternForms = sort_by_form(kElementPatternTable);

unsigned char lower_case(char c) {
  return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// Whether a pattern of a known symbol, " x)", " xy)" or "xy)", stands at the
// blank line[i].
bool symbol_after_blank(std::string_view line, std::size_t i) {
  if (i + 2 >= line.size()) return false;
  unsigned char x = lower_case(line[i + 1]);
  if (line[i + 2] == ')') return kPatternForms.blank_letter_paren[x];
  if (i + 3 >= line.size() || line[i + 3] != ')' || !is_lower_letter(static_cast<char>(x))) {
    return false;
  }
  unsigned char y = lower_case(line[i + 2]);
  std::uint32_t pairs = kPatternForms.blank_pair_paren[x - 'a'] | kPatternForms.pair_paren[x - 'a'];
  return is_lower_letter(static_cast<char>(y)) && (pairs & (std::uint32_t{1} << (y - 'a'))) != 0;
}

// The known symbols after a blank, by their bytes in either case: a letter
// closed by ")" (" x)"), and a pair of letters closed by ")" (" xy)" or
// "xy)"): bit y of the first letter's entry.
struct SymbolTables {
  std::array<std::uint8_t, 256> single{};
  std::array<std::uint32_t, 256> pairs{};
  std::array<std::uint32_t, 256> second{};  // bit y of letter y, 0 for other bytes
};

constexpr SymbolTables make_symbol_tables() {
  SymbolTables tables;
  for (int c = 0; c < 256; ++c) {
    int lower = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    tables.single[static_cast<std::size_t>(c)] =
        kPatternForms.blank_letter_paren[static_cast<std::size_t>(lower)] ? 1 : 0;
    if (lower >= 'a' && lower <= 'z') {
      auto letter = static_cast<std::size_t>(lower - 'a');
      tables.pairs[static_cast<std::size_t>(c)] =
          kPatternForms.blank_pair_paren[letter] | kPatternForms.pair_paren[letter];
      tables.second[static_cast<std::size_t>(c)] = std::uint32_t{1} << letter;
    }
  }
  return tables;
}

constexpr SymbolTables kSymbolTables = make_symbol_tables();

}  // namespace

int usual_entry(std::string_view line) {
  if (line.size() > kMaxOtherLine || line.size() < 6 || line[0] != '$' || line[1] != '(') {
    return 0;
  }
  if (line.size() >= 10) {
    // The usual line decided at once from the eight bytes after "$(": one to
    // three digits, a blank, a letter and ")" or two letters and ")". No
    // byte of the form is a line feed, so bytes of the lines after a short
    // one play no part.
    std::uint64_t w = 0;
    std::memcpy(&w, line.data() + 2, 8);
    auto byte = [&](unsigned i) { return static_cast<unsigned>((w >> (8 * i)) & 0xFF); };
    unsigned v0 = byte(0) - '0', v1 = byte(1) - '0', v2 = byte(2) - '0';
    unsigned d0 = v0 < 10, d1 = d0 & (v1 < 10), d2 = d1 & (v2 < 10);
    unsigned digits = d0 + d1 + d2;
    unsigned a = d2 ? v0 * 100 + v1 * 10 + v2 : d1 ? v0 * 10 + v1 : v0;
    std::uint64_t rest = w >> (8 * digits);  // the blank and the symbol
    auto at = [&](unsigned i) { return static_cast<unsigned>((rest >> (8 * i)) & 0xFF); };
    unsigned x = at(1), y = at(2);
    bool single = y == ')' && kSymbolTables.single[x] != 0;
    bool pair = at(3) == ')' && (kSymbolTables.pairs[x] & kSymbolTables.second[y]) != 0;
    bool in_range = formats::is_entry_mass_number(static_cast<int>(a));
    bool usual = (digits != 0) & (at(0) == ' ') & (single | pair) & in_range;
    return usual ? static_cast<int>(a) : 0;
  }
  int a = 0;
  std::size_t i = 2;
  for (; i < 5 && is_digit(line[i]); ++i) a = a * 10 + (line[i] - '0');
  if (i == 2 || !formats::is_entry_mass_number(a) || line[i] != ' ') return 0;
  return symbol_after_blank(line, i) ? a : 0;
}

bool names_known_element(std::string_view line) {
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == ' ') {
      if (kPatternForms.letter_blank[lower_case(line[i - 1])]) return true;
    } else if (line[i] == ')' && i >= 2) {
      unsigned char x = lower_case(line[i - 2]);
      unsigned char y = lower_case(line[i - 1]);
      if (x == ' ' && kPatternForms.blank_letter_paren[y]) return true;
      if (is_lower_letter(static_cast<char>(x)) && is_lower_letter(static_cast<char>(y))) {
        std::uint32_t bit = std::uint32_t{1} << (y - 'a');
        if ((kPatternForms.pair_paren[x - 'a'] & bit) != 0) return true;
        if (i >= 3 && line[i - 3] == ' ' && (kPatternForms.blank_pair_paren[x - 'a'] & bit) != 0) {
          return true;
        }
      }
    }
  }
  return false;
}

ReadCheck check_read(std::string_view line) {
  std::size_t marker = find_entry_marker(line);
  bool text_marker_first = line.starts_with("$T(");
  if ((marker != std::string_view::npos || text_marker_first ||
       line.find("$T(") != std::string_view::npos) &&
      line.find(')') == std::string_view::npos) {
    return {RuleBreak::kNoMessage};
  }
  if (line.size() > (text_marker_first ? kMaxTextLine : kMaxOtherLine)) {
    return {RuleBreak::kLineTooLong};
  }
  if (marker == std::string_view::npos) return {};
  if (!names_known_element(line)) return {RuleBreak::kUnknownSymbol};
  int a = read_decimal(line.substr(marker + 2));
  if (!formats::is_entry_mass_number(a)) return {RuleBreak::kNoMessage};
  return {RuleBreak::kNone, a};
}

}  // namespace okapix
