// A table of the user's own (okapix-make-chart --csv): comma-separated text
// with a header line, one nuclide state a line, named by the columns A and Z
// (or Z and N) and an optional state, with the value to colour by and an
// optional text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct UserColumns {
  std::string value;                // the column to colour by
  std::optional<std::string> text;  // the column of the nuclides' texts
};

struct UserRow {
  std::size_t line = 0;  // in the file, counted from 1
  int z = 0;
  int n = 0;
  int state = 0;
  std::string value;  // trimmed; empty when the field is
  std::string text;
};

// The rows of the table of that name (for messages) and bytes, in file
// order. A column is found by its name in any letter case. Ends the run
// (companions::RunEnd, status 1) at the first thing wrong, naming the file,
// the line and the column: a missing column, a line with the wrong number
// of fields, a number that is no number, A other than Z + N.
std::vector<UserRow> read_user_table(const std::string& name, std::string_view bytes,
                                     const UserColumns& columns);

// The number in text (blanks around it allowed, "1e-3", "-2.5", "+4"), or
// nullopt.
std::optional<double> parse_number(std::string_view text);

}  // namespace tools
