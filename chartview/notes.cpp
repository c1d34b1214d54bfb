// The notes of a personal file, checked against its index file; see notes.h.
#include "chartview/notes.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "chartview/messages.h"
#include "common/fill.h"
#include "formats/index_file.h"
#include "nuclides/elements.h"

namespace viewer {
namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// The number after "$(" by the standard text-to-integer rule, and where it
// ends; large values are held at a bound well beyond every mass number.
struct Number {
  long value = 0;
  std::size_t end = 0;
};
Number number_at(std::string_view text) {
  Number number;
  std::size_t i = 0;
  while (i < text.size() && is_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  while (i < text.size() && is_digit(text[i])) {
    if (number.value < 1000000) number.value = number.value * 10 + (text[i] - '0');
    ++i;
  }
  number.value = negative ? -number.value : number.value;
  number.end = i;
  return number;
}

// The element that a header line names after its mass number: one or two
// letters ("$(120 Sn)", "$(14 n)": nitrogen unless A is 1), or -1.
int named_element(std::string_view after_number, long mass) {
  std::size_t i = 0;
  while (i < after_number.size() && after_number[i] == ' ') ++i;
  std::size_t start = i;
  while (i < after_number.size() && is_letter(after_number[i])) ++i;
  if (i == start || i - start > 2) return -1;
  std::optional<int> z = nuclides::element_z(after_number.substr(start, i - start));
  if (!z) return -1;
  return *z == 0 && mass != 1 ? 7 : *z;
}

// Appends the bytes of a read before any zero byte (visible), a line end as
// LF (CR LF, or a CR alone).
void append_shown(std::string& text, std::string_view visible) {
  for (std::size_t i = 0; i < visible.size(); ++i) {
    if (visible[i] != '\r') {
      text += visible[i];
    } else if (i + 1 >= visible.size() || visible[i + 1] != '\n') {
      text += '\n';
    }
  }
}

// Without the empty lines and blanks at its end.
void trim_end(std::string& text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\t')) {
    text.pop_back();
  }
}

std::string not_an_index(std::uint64_t size) {
  return companions::fill(messages::kNotAnIndex, {{"size", size}});
}

}  // namespace

Check check_notes_size(std::uint64_t size) {
  if (size <= kMaxNotesBytes) return std::nullopt;
  return Refusal{companions::fill(messages::kNotesTooLarge, {{"mib", kMaxNotesBytes >> 20}})};
}

Check check_index_size(std::uint64_t size) {
  if (size == formats::kIndexFileSize) return std::nullopt;
  return Refusal{not_an_index(size)};
}

Checked<Notes> read_notes(std::string_view per, std::string_view fat, std::string_view per_path) {
  std::optional<formats::IndexFile> index = formats::decode_index_file(fat);
  if (!index) return Refusal{not_an_index(fat.size())};
  // The scan of OKAPIX, once more: line count, checksum, order, and the
  // first entry of every mass number.
  std::uint32_t reads = 0;
  std::uint32_t checksum = 0;
  bool sorted = true;
  bool every_mass_valid = true;
  long previous = 0;
  std::array<std::int64_t, formats::kIndexSlotCount> first;
  first.fill(formats::kNoEntry);
  Notes notes;
  for (std::size_t at = 0; at < per.size();) {
    const std::size_t limit = std::min(per.size() - at, formats::kPersonalFileRead);
    const void* lf = std::memchr(per.data() + at, '\n', limit);
    const std::size_t size =
        lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - per.data() - at) + 1
                      : limit;
    std::string_view read = per.substr(at, size);
    std::string_view visible = read.substr(0, read.find('\0'));
    ++reads;
    checksum += formats::cheksum_of(visible.data(), visible.size());
    if (std::size_t marker = visible.find("$("); marker != std::string_view::npos) {
      std::string_view after = visible.substr(marker + 2);
      Number mass = number_at(after);
      if (mass.value < previous) sorted = false;
      previous = mass.value;
      if (formats::is_entry_mass_number(static_cast<int>(mass.value))) {
        const int a = static_cast<int>(mass.value);
        if (first[static_cast<std::size_t>(a - 1)] == formats::kNoEntry) {
          first[static_cast<std::size_t>(a - 1)] = static_cast<std::int64_t>(at);
        }
        notes.entries.push_back({a, named_element(after.substr(mass.end), mass.value), {}});
      } else {
        every_mass_valid = false;
      }
    }
    if (!notes.entries.empty()) {
      std::string& text = notes.entries.back().text;
      append_shown(text, visible);
      // A line end behind a zero byte still ends the line.
      if (visible.size() < read.size() && read.back() == '\n') text += '\n';
    }
    at += size;
  }
  ++reads;  // the read that meets the end of the file counts too
  bool matches = every_mass_valid && index->lignes == static_cast<std::uint16_t>(reads) &&
                 static_cast<std::uint32_t>(index->cheksum) == checksum &&
                 index->sorted == sorted && !notes.entries.empty();
  for (std::size_t a = 0; matches && a < first.size(); ++a) {
    matches = index->pos[a] == first[a];
  }
  if (!matches) return Refusal{companions::fill(messages::kNotTheIndex, {{"personal", per_path}})};
  for (NoteEntry& entry : notes.entries) trim_end(entry.text);
  return notes;
}

}  // namespace viewer
