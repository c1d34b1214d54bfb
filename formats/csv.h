// Comma-separated text, the layout of the nuclide table and of the tables
// users bring: one record a line, fields separated by commas (or by another
// byte, such as the semicolons of spreadsheets that write decimal commas), a
// line ended by LF or CR LF, or by a lone CR in a text that holds no LF at
// all (as older spreadsheets wrote). A field that holds the separator or a
// double quote is written in double quotes, a double quote inside it doubled
// (RFC 4180); a quoted field never holds a line end here. Empty lines hold
// no record. A UTF-8 byte order mark at the very start (spreadsheets write
// one) is no part of the first field. A whole text ends with a line end: one
// that does not may have been cut inside its last record.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

class CsvReader {
 public:
  // Reads text, which must outlive the reader, its fields separated by
  // separator.
  explicit CsvReader(std::string_view text, char separator = ',');

  // The fields of the next record; false at the end of the text, or when
  // the next record is malformed (error() then says why).
  bool next(std::vector<std::string>& fields);
  // The line of the record last read (or refused), counted from 1.
  std::size_t line_number() const { return line_number_; }
  // Why the last record was refused, with the field it stopped in ("field
  // 3: the quote is not closed"); empty when none was.
  const std::string& error() const { return error_; }
  // True when the text's last line has no line end: the text may have been
  // cut inside it. False for an empty text.
  bool last_line_unended() const { return last_line_unended_; }
  // True when every line of the text has been read.
  bool at_end() const { return rest_.empty(); }
  // True when the text's lines end in a lone CR.
  bool cr_line_ends() const { return line_end_ == '\r'; }

 private:
  std::string_view rest_;
  char separator_ = ',';
  char line_end_ = '\n';
  bool last_line_unended_ = false;
  std::size_t line_number_ = 0;
  std::string error_;
};

// The field as a record holds it: in quotes where it must be.
std::string csv_field(std::string_view text);

// The record of these fields, without a line end.
std::string csv_record(const std::vector<std::string>& fields);

}  // namespace formats
