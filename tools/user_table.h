// A table of the user's own (okapix-make-chart --csv): UTF-8 text separated
// by commas (or by semicolons, as spreadsheets that write decimal commas
// save it), with a header line, one nuclide state a line, named by a column
// nuclide ("U-235", "235U", "Tc-99m", "uranium-235") or by the columns A and
// Z (or Z and N) and an optional state, with the value to colour by and an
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
  // The nuclide as the row names it, for messages: the nuclide field as
  // typed ("U-235"), else its numbers ("A 238, Z 92", "Z 92, N 146"), with
  // the state where a column gives one.
  std::string named;
  std::string value;  // trimmed; empty when the field is
  std::string text;
};

struct UserTable {
  std::vector<UserRow> rows;     // in file order
  std::string value_name;        // the value column's name as the header spells it
  std::size_t value_column = 0;  // counted from 1
  std::optional<std::string> text_name;
  // Fields separated by semicolons: a comma in a number is its decimal
  // point.
  bool decimal_comma = false;
};

// The rows of the table of that name (for messages) and bytes. A column is
// found by its name in any letter case. Ends the run (companions::RunEnd,
// status 1) at the first thing wrong, naming the file, the line and the
// column, and showing each text of the file as a message shows it
// (common/shown_text.h): a missing column (with the columns there are), a
// column the table names twice, a line with the wrong number of fields (and
// a decimal comma where one is the likely cause), a number that is no
// number, a nuclide that is no nuclide, A other than Z + N, columns that
// name another nuclide than the nuclide column, a text that is not UTF-8.
UserTable read_user_table(const std::string& name, std::string_view bytes,
                          const UserColumns& columns);

// The number in text (blanks around it allowed, "1e-3", "-2.5", "+4"; with
// decimal_comma "2,5" as well), or nullopt.
std::optional<double> parse_number(std::string_view text, bool decimal_comma = false);

// A nuclide state as people write its name.
struct NuclideName {
  int z = 0;
  int a = 0;
  int state = 0;
};

// The state that name names, in any letter case: an element's symbol or
// English name and the mass number, joined by '-' or a blank or not at all,
// in either order (U-235, U235, 235U, 235-U, uranium-235, Uranium 235), an
// isomer's 'm' after the mass number (Tc-99m, 99mTc, Ta-180m2 for the
// second); the neutron also as "n" or "neutron" alone. nullopt for any
// other text, or a mass number below Z.
std::optional<NuclideName> parse_nuclide_name(std::string_view name);

}  // namespace tools
