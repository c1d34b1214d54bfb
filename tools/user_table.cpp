#include "tools/user_table.h"

#include <charconv>
#include <cmath>

#include "common/run_end.h"
#include "formats/csv.h"

namespace tools {
namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool same_name(std::string_view x, std::string_view y) {
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(x[i]) != lower(y[i])) return false;
  }
  return true;
}

// The column of that name in the header, or nullopt; the first of several.
std::optional<std::size_t> column_of(const std::vector<std::string>& header,
                                     std::string_view name) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (same_name(trim(header[i]), name)) return i;
  }
  return std::nullopt;
}

[[noreturn]] void refuse_line(const std::string& name, std::size_t line, const std::string& what) {
  companions::end_run(name + ", line " + std::to_string(line) + ": " + what);
}

}  // namespace

std::optional<double> parse_number(std::string_view text) {
  text = trim(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      std::isnan(value)) {
    return std::nullopt;
  }
  return value;
}

std::vector<UserRow> read_user_table(const std::string& name, std::string_view bytes,
                                     const UserColumns& columns) {
  formats::CsvReader reader(bytes);
  std::vector<std::string> header;
  auto refuse = [&](const std::string& what) { refuse_line(name, reader.line_number(), what); };
  if (!reader.next(header)) {
    if (!reader.error().empty()) refuse(reader.error());
    companions::end_run(name + " is empty: it needs a header line naming its columns");
  }
  std::optional<std::size_t> a = column_of(header, "A");
  std::optional<std::size_t> z = column_of(header, "Z");
  std::optional<std::size_t> n = column_of(header, "N");
  std::optional<std::size_t> state = column_of(header, "state");
  if (!z || (!a && !n)) refuse("no column Z with A or N to name the nuclides");
  std::optional<std::size_t> value = column_of(header, columns.value);
  if (!value) refuse("no column " + columns.value + " (--value)");
  std::optional<std::size_t> text;
  if (columns.text) {
    text = column_of(header, *columns.text);
    if (!text) refuse("no column " + *columns.text + " (--text-column)");
  }

  std::vector<UserRow> rows;
  std::vector<std::string> fields;
  while (reader.next(fields)) {
    if (fields.size() != header.size()) {
      refuse(std::to_string(fields.size()) + " fields, not " + std::to_string(header.size()) +
             " as in the header");
    }
    auto whole_number = [&](std::size_t column) {
      std::string_view field = trim(fields[column]);
      int number = 0;
      auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
      if (field.empty() || error != std::errc() || end != field.data() + field.size() ||
          number < 0 || number > 999) {
        companions::end_run(name + ", line " + std::to_string(reader.line_number()) + ", column " +
                            std::string(trim(header[column])) + ": '" + fields[column] +
                            "' is not a whole number from 0 to 999");
      }
      return number;
    };
    UserRow row;
    row.line = reader.line_number();
    row.z = whole_number(*z);
    if (a) {
      int mass = whole_number(*a);
      if (mass < row.z) {
        refuse("A " + std::to_string(mass) + " is less than Z " + std::to_string(row.z));
      }
      row.n = mass - row.z;
      if (n && whole_number(*n) != row.n) {
        refuse("A " + std::to_string(mass) + " is not Z + N (" + std::to_string(row.z) + " + " +
               std::to_string(whole_number(*n)) + ")");
      }
    } else {
      row.n = whole_number(*n);
    }
    row.state = state ? whole_number(*state) : 0;
    row.value = trim(fields[*value]);
    if (text) row.text = trim(fields[*text]);
    rows.push_back(std::move(row));
  }
  if (!reader.error().empty()) refuse(reader.error());
  return rows;
}

}  // namespace tools
