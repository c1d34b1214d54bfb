#include "tools/user_table.h"

#include <charconv>
#include <cmath>

#include "common/code_page_437.h"
#include "common/fill.h"
#include "common/run_end.h"
#include "common/shown_text.h"
#include "formats/csv.h"
#include "nuclides/elements.h"

namespace tools {
namespace {

// The messages of a table that cannot be read. {file} is the table's name,
// {line} its line; texts of the table stand spelled out and cut.
constexpr std::string_view kEmptyTable =
    "{file} is empty: it needs a header line naming its columns";
constexpr std::string_view kMalformedLine = "{file}, line {line}: {what}";
constexpr std::string_view kNoNuclideColumns =
    "{file}, line {line}: no column nuclide, nor Z with A or N, to name the nuclides (the "
    "columns: {columns})";
constexpr std::string_view kNoColumn =
    "{file}, line {line}: no column {column} ({option}); the columns: {columns}";
constexpr std::string_view kColumnTwice =
    "{file}, line {line}: the column {column} stands twice (columns {first} and {second}): "
    "which one is meant?";
constexpr std::string_view kFieldCount =
    "{file}, line {line}: {fields} fields, not {columns} as in the header";
constexpr std::string_view kFieldCountDecimalComma =
    "{file}, line {line}: {fields} fields, not {columns} as in the header: is '{number}' a "
    "number with a decimal comma? Write it with a point ({point}), or in double quotes";
constexpr std::string_view kNotWholeNumber =
    "{file}, line {line}, column {column}: '{field}' is not a whole number from 0 to 999";
constexpr std::string_view kNoNuclideName =
    "{file}, line {line}, column {column}: '{field}' is no nuclide (such as U-235, 235U, "
    "Tc-99m or uranium-235)";
constexpr std::string_view kMassBelowZ = "{file}, line {line}: A {a} is less than Z {z}";
constexpr std::string_view kMassNotZPlusN = "{file}, line {line}: A {a} is not Z + N ({z} + {n})";
constexpr std::string_view kOtherNuclide =
    "{file}, line {line}: the nuclide '{nuclide}' is {named}, but the columns give {given}";
constexpr std::string_view kNotUtf8 =
    "{file}, line {line}, column {column}: '{field}' is not UTF-8 text (byte {at} of it); save "
    "the table as UTF-8";

// The most column names a message lists.
constexpr std::size_t kListedColumns = 20;

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool same_name(std::string_view x, std::string_view y) {
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (lower(x[i]) != lower(y[i])) return false;
  }
  return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The digits at the start of text (taken off it), or 0 characters.
std::string_view take_digits(std::string_view& text) {
  std::size_t i = 0;
  while (i < text.size() && is_digit(text[i])) ++i;
  std::string_view digits = text.substr(0, i);
  text.remove_prefix(i);
  return digits;
}

std::string_view take_letters(std::string_view& text) {
  std::size_t i = 0;
  while (i < text.size() && is_letter(text[i])) ++i;
  std::string_view letters = text.substr(0, i);
  text.remove_prefix(i);
  return letters;
}

// An isomer's mark after a mass number: "m" (the first), "m2", ...; the
// state, or nullopt when text does not start with one. 0 without a mark.
std::optional<int> take_isomer_mark(std::string_view& text) {
  if (text.empty() || lower(text[0]) != 'm') return 0;
  std::string_view rest = text.substr(1);
  std::string_view digits = take_digits(rest);
  int state = 1;
  if (!digits.empty()) {
    if (digits.size() > 1 || digits[0] == '0') return std::nullopt;
    state = digits[0] - '0';
  }
  text = rest;
  return state;
}

std::optional<int> mass_number(std::string_view digits) {
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  int a = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), a);
  return a;
}

// The proton number of an element named by its symbol or English name.
std::optional<int> element_of(std::string_view word) {
  if (std::optional<int> z = nuclides::element_z(word)) return z;
  return nuclides::element_z_named(word);
}

void skip_joint(std::string_view& text) {
  if (!text.empty() && (text[0] == '-' || text[0] == ' ')) text.remove_prefix(1);
}

// "U-235", "uranium 235", "Tc-99m", "Ta-180m2": the element first.
std::optional<NuclideName> element_first(std::string_view text) {
  std::string_view word = take_letters(text);
  std::optional<int> z = element_of(word);
  if (!z) return std::nullopt;
  if (text.empty() && *z == 0) return NuclideName{0, 1, 0};  // "n", "neutron"
  skip_joint(text);
  std::optional<int> a = mass_number(take_digits(text));
  std::optional<int> state = take_isomer_mark(text);
  if (!a || !state || !text.empty()) return std::nullopt;
  return NuclideName{*z, *a, *state};
}

// "235U", "235-U", "99mTc", "1n": the mass number first.
std::optional<NuclideName> mass_first(std::string_view text) {
  std::optional<int> a = mass_number(take_digits(text));
  if (!a) return std::nullopt;
  // The letters after it are an element ("235U"), or an isomer's mark and
  // an element ("99mTc").
  std::string_view element = text;
  skip_joint(element);
  if (std::optional<int> z = element_of(element)) return NuclideName{*z, *a, 0};
  std::optional<int> state = take_isomer_mark(text);
  if (!state || *state == 0) return std::nullopt;
  skip_joint(text);
  std::optional<int> z = element_of(text);
  if (!z) return std::nullopt;
  return NuclideName{*z, *a, *state};
}

std::string shown(std::string_view text) { return companions::shown_excerpt(text); }

// The names of the header's columns, for a message: spelled out, cut, and
// so many of them.
std::string column_list(const std::vector<std::string>& header) {
  std::string list;
  for (std::size_t i = 0; i < header.size() && i < kListedColumns; ++i) {
    list += (i == 0 ? "" : ", ") + shown(trim(header[i]));
  }
  if (header.size() > kListedColumns) {
    list += companions::fill(", ... ({count} in all)", {{"count", header.size()}});
  }
  return list;
}

// The separator of a table whose first line is header_line: semicolons
// where the line holds one and no comma (a table of commas with two
// columns or more has one), else commas.
char separator_of(std::string_view header_line) {
  header_line = header_line.substr(0, header_line.find_first_of("\r\n"));
  bool semicolon = header_line.find(';') != std::string_view::npos;
  return semicolon && header_line.find(',') == std::string_view::npos ? ';' : ',';
}

// In a line of more fields than the header: the last two neighbours that
// read as one number with a decimal comma ("1", "5" of 1,5), or nullopt.
std::optional<std::pair<std::string, std::string>> decimal_comma_in(
    const std::vector<std::string>& fields) {
  auto digits = [](std::string_view text, bool sign) {
    if (sign && !text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text) {
      if (!is_digit(c)) return false;
    }
    return true;
  };
  // From the right: the columns of numbers that name the nuclide (A, Z)
  // come first in most tables, the values after them.
  for (std::size_t i = fields.size() - 1; i-- > 0;) {
    std::string_view whole = trim(fields[i]);
    std::string_view fraction = trim(fields[i + 1]);
    std::size_t exponent = fraction.find_first_of("eE");
    if (digits(whole, true) && digits(fraction.substr(0, exponent), false)) {
      return std::pair(std::string(whole) + "," + std::string(fraction),
                       std::string(whole) + "." + std::string(fraction));
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> parse_number(std::string_view text, bool decimal_comma) {
  text = trim(text);
  std::string with_point;
  if (decimal_comma && text.find(',') != std::string_view::npos) {
    with_point = text;
    with_point[with_point.find(',')] = '.';
    text = with_point;
  }
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      std::isnan(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<NuclideName> parse_nuclide_name(std::string_view name) {
  name = trim(name);
  if (name.empty()) return std::nullopt;
  std::optional<NuclideName> nuclide = is_digit(name[0]) ? mass_first(name) : element_first(name);
  if (!nuclide || nuclide->a == 0 || nuclide->a < nuclide->z) return std::nullopt;
  return nuclide;
}

UserTable read_user_table(const std::string& name, std::string_view bytes,
                          const UserColumns& columns) {
  const std::string file = companions::shown_text(name);
  UserTable table;
  const char separator = separator_of(bytes);
  table.decimal_comma = separator == ';';
  formats::CsvReader reader(bytes, separator);
  // Ends the run with message, its holes {file} and {line} filled with the
  // table's name and the line last read, the others with holes.
  auto end = [&](std::string_view message, std::initializer_list<companions::Hole> holes) {
    std::vector<companions::Hole> all = {{"file", file}, {"line", reader.line_number()}};
    all.insert(all.end(), holes);
    companions::end_run(companions::fill(message, all));
  };
  std::vector<std::string> header;
  if (!reader.next(header)) {
    if (!reader.error().empty()) end(kMalformedLine, {{"what", reader.error()}});
    companions::end_run(companions::fill(kEmptyTable, {{"file", file}}));
  }

  // The column of that name in the header; a name the header holds twice
  // is refused, as the table does not say which one is meant.
  auto column_of = [&](std::string_view column) -> std::optional<std::size_t> {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (!same_name(trim(header[i]), column)) continue;
      if (found) {
        end(kColumnTwice, {{"column", shown(column)}, {"first", *found + 1}, {"second", i + 1}});
      }
      found = i;
    }
    return found;
  };
  const std::optional<std::size_t> nuclide = column_of("nuclide");
  const std::optional<std::size_t> a = column_of("A");
  const std::optional<std::size_t> z = column_of("Z");
  const std::optional<std::size_t> n = column_of("N");
  const std::optional<std::size_t> state = column_of("state");
  if (!nuclide && (!z || (!a && !n))) end(kNoNuclideColumns, {{"columns", column_list(header)}});
  auto needed = [&](const std::string& column, std::string_view option) {
    std::optional<std::size_t> found = column_of(column);
    if (!found) {
      end(kNoColumn,
          {{"column", shown(column)}, {"option", option}, {"columns", column_list(header)}});
    }
    return *found;
  };
  const std::size_t value = needed(columns.value, "--value");
  table.value_name = trim(header[value]);
  table.value_column = value + 1;
  std::optional<std::size_t> text;
  if (columns.text) {
    text = needed(*columns.text, "--text-column");
    table.text_name = trim(header[*text]);
  }

  std::vector<std::string> fields;
  while (reader.next(fields)) {
    if (fields.size() != header.size()) {
      std::optional<std::pair<std::string, std::string>> comma;
      if (!table.decimal_comma && fields.size() > header.size()) comma = decimal_comma_in(fields);
      if (comma) {
        end(kFieldCountDecimalComma, {{"fields", fields.size()},
                                      {"columns", header.size()},
                                      {"number", shown(comma->first)},
                                      {"point", shown(comma->second)}});
      }
      end(kFieldCount, {{"fields", fields.size()}, {"columns", header.size()}});
    }
    auto column_name = [&](std::size_t column) { return shown(trim(header[column])); };
    auto whole_number = [&](std::size_t column) {
      std::string_view field = trim(fields[column]);
      int number = 0;
      auto [end_of_number, error] =
          std::from_chars(field.data(), field.data() + field.size(), number);
      if (field.empty() || error != std::errc() || end_of_number != field.data() + field.size() ||
          number < 0 || number > 999) {
        end(kNotWholeNumber, {{"column", column_name(column)}, {"field", shown(fields[column])}});
      }
      return number;
    };
    auto utf8_text = [&](std::size_t column) {
      std::string_view field = trim(fields[column]);
      companions::Cp437Text converted = companions::to_cp437(field);
      if (!converted.valid) {
        end(kNotUtf8, {{"column", column_name(column)},
                       {"field", shown(field)},
                       {"at", converted.bad_at + 1}});
      }
      return std::string(field);
    };

    UserRow row;
    row.line = reader.line_number();
    // What the columns of numbers say, as they say it.
    std::optional<int> typed_a, typed_z, typed_n, typed_state;
    if (a) typed_a = whole_number(*a);
    if (z) typed_z = whole_number(*z);
    if (n) typed_n = whole_number(*n);
    if (state) typed_state = whole_number(*state);
    std::string given;
    auto give = [&](std::string_view label, const std::optional<int>& number) {
      if (number)
        given += (given.empty() ? "" : ", ") + std::string(label) + std::to_string(*number);
    };
    give("A ", typed_a);
    give("Z ", typed_z);
    give("N ", typed_n);
    give("state ", typed_state);

    if (nuclide) {
      const std::string& field = fields[*nuclide];
      std::optional<NuclideName> named = parse_nuclide_name(field);
      if (!named) {
        end(kNoNuclideName, {{"column", column_name(*nuclide)}, {"field", shown(field)}});
      }
      row.z = named->z;
      row.n = named->a - named->z;
      row.state = named->state;
      row.named = shown(trim(field));
      const bool agree = (!typed_a || *typed_a == named->a) && (!typed_z || *typed_z == row.z) &&
                         (!typed_n || *typed_n == row.n) &&
                         (!typed_state || *typed_state == row.state);
      if (!agree) {
        end(kOtherNuclide,
            {{"nuclide", row.named},
             {"named", companions::fill(
                           "A {a}, Z {z}, N {n}, state {state}",
                           {{"a", named->a}, {"z", row.z}, {"n", row.n}, {"state", row.state}})},
             {"given", given}});
      }
    } else {
      row.z = *typed_z;
      if (typed_a) {
        if (*typed_a < row.z) end(kMassBelowZ, {{"a", *typed_a}, {"z", row.z}});
        row.n = *typed_a - row.z;
        if (typed_n && *typed_n != row.n) {
          end(kMassNotZPlusN, {{"a", *typed_a}, {"z", row.z}, {"n", *typed_n}});
        }
      } else {
        row.n = *typed_n;
      }
      row.state = typed_state.value_or(0);
      row.named = given;
    }
    row.value = utf8_text(value);
    if (text) row.text = utf8_text(*text);
    table.rows.push_back(std::move(row));
  }
  if (!reader.error().empty()) end(kMalformedLine, {{"what", reader.error()}});
  return table;
}

}  // namespace tools
