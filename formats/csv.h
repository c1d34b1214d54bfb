// Comma-separated text, the layout of the nuclide table and of the tables
// users bring: one record a line, fields separated by commas, a line ended
// by LF or CR LF. A field that holds a comma or a double quote is written in
// double quotes, a double quote inside it doubled (RFC 4180); a quoted
// field never holds a line end here. Empty lines hold no record. A UTF-8
// byte order mark at the very start (spreadsheets write one) is no part of
// the first field.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

class CsvReader {
 public:
  // Reads text, which must outlive the reader.
  explicit CsvReader(std::string_view text);

  // The fields of the next record; false at the end of the text, or when
  // the next record is malformed (error() then says why).
  bool next(std::vector<std::string>& fields);
  // The line of the record last read (or refused), counted from 1.
  std::size_t line_number() const { return line_number_; }
  // Why the last record was refused, with the field it stopped in ("field
  // 3: the quote is not closed"); empty when none was.
  const std::string& error() const { return error_; }

 private:
  std::string_view rest_;
  std::size_t line_number_ = 0;
  std::string error_;
};

// The field as a record holds it: in quotes where it must be.
std::string csv_field(std::string_view text);

// The record of these fields, without a line end.
std::string csv_record(const std::vector<std::string>& fields);

}  // namespace formats
