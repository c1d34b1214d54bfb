/*
 * Reads and writes comma-separated records. CsvReader settles the line end once, in its
 * constructor; each call of next then cuts one line off the front of rest_ and has split_record
 * divide it into fields. The writing side quotes a field only where reading it back needs that.
 */
#include "formats/csv.h"

namespace formats {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Splits one line (without its line end) into fields; the error names the
// field where the line is not a record.
bool split_record(std::string_view line, char separator, std::vector<std::string>& fields,
                  std::string& error) {
  fields.clear();
  std::size_t i = 0;
  while (true) {
    std::string field;
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (true) {
        if (i >= line.size()) {
          error = "field " + std::to_string(fields.size() + 1) + ": the quote is not closed";
          return false;
        }
        if (line[i] == '"') {
          // A doubled quote stands for one and the field goes on; a single one closes it. The
          // input "a""b" in its outer quotes thus yields a"b.
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      if (i < line.size() && line[i] != separator) {
        error = "field " + std::to_string(fields.size() + 1) + ": text after the closing quote";
        return false;
      }
    } else {
      std::size_t end = line.find(separator, i);
      if (end == std::string_view::npos) end = line.size();
      field.assign(line.substr(i, end - i));
      if (field.find('"') != std::string::npos) {
        error = "field " + std::to_string(fields.size() + 1) + ": a quote inside a field";
        return false;
      }
      i = end;
    }
    fields.push_back(std::move(field));
    // The end is tested before the separator is skipped, so a line ending in a separator still
    // gets its last, empty field: "a," gives "a" and "".
    if (i >= line.size()) return true;
    ++i;  // the separator
  }
}

}  // namespace

CsvReader::CsvReader(std::string_view text, char separator) : rest_(text), separator_(separator) {
  if (rest_.starts_with(kByteOrderMark)) rest_.remove_prefix(kByteOrderMark.size());
  if (rest_.find('\n') == std::string_view::npos && rest_.find('\r') != std::string_view::npos) {
    line_end_ = '\r';
  }
  // Must follow the choice of line_end_ above, or a text of lone CR lines would count as unended.
  last_line_unended_ = !rest_.empty() && rest_.back() != line_end_;
}

bool CsvReader::next(std::vector<std::string>& fields) {
  error_.clear();
  while (!rest_.empty()) {
    std::size_t end = rest_.find(line_end_);
    std::string_view line = rest_.substr(0, end);
    // The line is consumed before it is parsed, so after a refused record the next call goes on
    // with the following line. Skipped empty lines are counted in line_number_ as well.
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    ++line_number_;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    return split_record(line, separator_, fields, error_);
  }
  return false;
}

std::string csv_field(std::string_view text) {
  // A CR is quoted too: at the end of a line it would be read as part of
  // the line end.
  if (text.find_first_of(",\"\r") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string csv_record(const std::vector<std::string>& fields) {
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    record += csv_field(fields[i]);
  }
  return record;
}

}  // namespace formats
