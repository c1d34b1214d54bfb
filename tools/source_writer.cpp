/*
 * Composes the bytes of a chart source, checks such bytes by reading them back line by line, and
 * works out the room their texts need in a chart file. The composer writes comments, headers,
 * title, colours, legends and data in that order; the checker counts the accepted lines to know
 * which of these places each one fills. Composer and room calculation both pass a nuclide's text
 * through the same cutting and blanking step, so the sizes refer to the text as written.
 */
#include "tools/source_writer.h"

#include <algorithm>
#include <cstdio>

#include "common/fill.h"
#include "formats/chart_source.h"

namespace tools {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kCommentStart = "* ";
// What a comment line holds beside its start and end.
constexpr std::size_t kCommentWidth =
    formats::kMaxSourceRead - kCommentStart.size() - kLineEnd.size();
constexpr std::string_view kHeaderIndent = "  ";
constexpr std::string_view kShortened = "...";
// The fixed block: six header lines, the title, nine colour and nine legend
// lines.
constexpr std::size_t kTitleLine = formats::kHeaderFieldCount + 1;
// Places count accepted lines from 1: with six headers and nine classes the title is 7, the
// colours are 8 to 16, the legends 17 to 25, and data begins at 26. The empty lines the composer
// puts after the colours and legends have no place in this count.
constexpr std::size_t kFirstColourLine = kTitleLine + 1;
constexpr std::size_t kFirstLegendLine = kFirstColourLine + formats::kLegendEntryCount;
constexpr std::size_t kFixedBlockLines = kFirstLegendLine + formats::kLegendEntryCount - 1;

// Without the cast, code page 437 bytes from 0x80 up would be negative where char is signed and
// would pass for control characters.
bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// text on lines of width characters at most, broken at blanks (runs of
// blanks count as one), a word longer than a line where the lines end; the
// lines after the first begin with indent. An empty text is one empty line.
// REQUIRES: width > indent.size() + 1.
std::vector<std::string> wrap(std::string_view text, std::size_t width, std::string_view indent) {
  std::vector<std::string> lines;
  std::string line;
  // A line holding only its indent counts as empty, so no extra blank goes before its first word.
  auto empty = [&] { return line.size() == (lines.empty() ? 0 : indent.size()); };
  auto next_line = [&] {
    lines.push_back(line);
    line = indent;
  };
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    std::size_t end = std::min(text.find(' ', at), text.size());
    std::string_view word = text.substr(at, end - at);
    at = end;
    while (!word.empty()) {
      const std::size_t blank = empty() ? 0 : 1;
      if (line.size() + blank + word.size() <= width) {
        line.append(blank, ' ').append(word);
        word = {};
      } else if (!empty() && word.size() <= width - indent.size()) {
        // The word stays as it is and the inner loop tries it again on the new line. With width 25
        // and an indent of 2 this moves words of up to 23 characters whole.
        next_line();
      } else {
        // A word longer than a line begins where the line stands.
        line.append(blank, ' ');
        const std::size_t take = width - line.size();
        line.append(word.substr(0, take));
        word.remove_prefix(take);
        next_line();
      }
    }
  }
  // Leaves out a last line that holds nothing but the indent, yet keeps one line for an empty
  // text, so an empty comment or header item still takes up its line.
  if (!empty() || lines.empty()) lines.push_back(line);
  return lines;
}

// The text field as OKAPIX reads it from a data line: up to 14 bytes from
// column 12, line-end bytes made blanks, trailing blanks cut from the
// second byte on.
std::size_t normalised_size(std::string field) {
  for (char& c : field) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  for (std::size_t i = field.size(); i-- > 1;) {
    if (field[i] != ' ') return i + 1;
  }
  return field.size();
}

}  // namespace

std::string line_text(std::string_view text, std::size_t size) {
  std::string cut(text.substr(0, size));
  // Replaced one for one, so the length stays the same. A CR or LF left in a text would end its
  // source line early.
  for (char& c : cut) {
    if (is_control(c)) c = ' ';
  }
  return cut;
}

std::array<std::string, formats::kHeaderFieldCount> header_lines(
    const std::vector<std::string>& items) {
  std::vector<std::vector<std::string>> wrapped;
  std::size_t total = 0;
  for (const std::string& item : items) {
    // Control characters become blanks before the wrapping, so a line can break where a tab or
    // line end stood.
    wrapped.push_back(wrap(line_text(item, item.size()), formats::kHeaderFieldSize, kHeaderIndent));
    total += wrapped.back().size();
  }
  while (total > formats::kHeaderFieldCount) {
    // The last of the items of most lines.
    std::size_t longest = 0;
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
      // >= lets the later item win a tie. Items of 4, 1 and 4 lines (9 in all) shrink to 4, 1, 3,
      // then 3, 1, 3, then 3, 1, 2, which makes six.
      if (wrapped[i].size() >= wrapped[longest].size()) longest = i;
    }
    std::vector<std::string>& lines = wrapped[longest];
    // With at most six items, a total above six means the longest has two lines or more, so one is
    // left to carry the dots. An item shortened again loses its dotted line here, so the dots do
    // not pile up.
    lines.pop_back();
    std::string& last = lines.back();
    // A full line of 25 is cut to 22 to make room for the three dots; a shorter one keeps what
    // fits.
    last.resize(std::min(last.size(), formats::kHeaderFieldSize - kShortened.size()));
    last.append(kShortened);
    --total;
  }
  std::array<std::string, formats::kHeaderFieldCount> fields;
  std::size_t field = 0;
  for (const std::vector<std::string>& lines : wrapped) {
    for (const std::string& line : lines) {
      if (field < fields.size()) fields[field++] = line;
    }
  }
  return fields;
}

std::optional<std::string_view> title_fault(std::string_view text) {
  // This test must come first, as text[0] below needs a character. The messages are literals, so
  // the returned view does not depend on text.
  if (text.empty()) return "the title is empty";
  if (text.size() > formats::kTitleTextSize) return "'{title}' is longer than {size} characters";
  if (text[0] == formats::kCommentByte) {
    return "a title cannot begin with '*' (a comment in a chart source)";
  }
  if (std::any_of(text.begin(), text.end(), is_control)) {
    return "'{title}' holds a control character";
  }
  return std::nullopt;
}

std::string compose_chart_source(const ChartSourceText& source) {
  std::string out;
  // Each line appended piece by piece, then its line end.
  auto line = [&out](std::initializer_list<std::string_view> pieces) {
    for (std::string_view piece : pieces) out.append(piece);
    out.append(kLineEnd);
  };
  for (const std::string& comment : source.comments) {
    for (const std::string& part : wrap(line_text(comment, comment.size()), kCommentWidth, "")) {
      line({kCommentStart, part});
    }
  }
  for (const std::string& header : header_lines(source.headers)) {
    // The view covers a single char that has no terminating zero, hence the explicit length 1. An
    // empty field still gives a line with this byte, which keeps the title in its place.
    line({std::string_view(&formats::kHeaderLineByte, 1), header});
  }
  line({line_text(source.title, formats::kTitleTextSize)});
  for (std::size_t k = 1; k <= formats::kLegendEntryCount; ++k) {
    std::string colour = k <= source.classes.size() ? source.classes[k - 1].colour : "WHITE";
    line({std::to_string(k), " ", colour});
  }
  line({});
  for (std::size_t k = 1; k <= formats::kLegendEntryCount; ++k) {
    std::string legend = k <= source.classes.size() ? source.classes[k - 1].legend : "-";
    line({std::to_string(k), " ", line_text(legend, formats::kLegendTextSize)});
  }
  line({});
  line({"*  A   Z S C text"});
  for (const DataLine& data : source.lines) {
    char numbers[32];
    // A 235, Z 92, state 0 and legend 3 give "235 092 0 3", 11 characters, so after the blank the
    // text begins at offset 12. That holds while A and Z have at most three digits and state and
    // legend one.
    std::snprintf(numbers, sizeof numbers, "%03d %03d %d %d", data.a, data.z, data.state,
                  data.legend);
    std::string text = line_text(data.text, formats::kNuclideTextMax);
    line({numbers, text.empty() ? "" : " ", text});
  }
  return out;
}

std::optional<std::string> source_fault(std::string_view source, std::size_t data_lines) {
  std::size_t line_number = 0;
  std::size_t accepted = 0;
  std::size_t data = 0;
  auto fault = [&](std::string_view what) {
    // line_number is captured by reference, so a message names the line being read when the fault
    // is found.
    return companions::fill(what, {{"line", line_number}, {"size", formats::kMaxSourceRead}});
  };
  for (std::size_t at = 0; at < source.size();) {
    ++line_number;
    const std::size_t end = source.find('\n', at);
    if (end == std::string_view::npos) return fault("line {line} has no line end");
    std::string_view read = source.substr(at, end + 1 - at);
    at = end + 1;
    // The size includes the line end, as read runs through the LF.
    if (read.size() > formats::kMaxSourceRead) {
      return fault("line {line} is longer than the {size} bytes of a read");
    }
    if (read.find('\0') != std::string_view::npos) return fault("line {line} holds a zero byte");
    // Skipped lines still count in line_number, so messages give the real line of the source, but
    // they do not move the places.
    if (!formats::is_accepted_read(read)) continue;
    ++accepted;
    const std::string_view text = read.substr(0, read.find('\r'));
    if (accepted <= formats::kHeaderFieldCount) {
      if (read[0] != formats::kHeaderLineByte) return fault("line {line} is no header line");
      // The leading header byte is not part of the field.
      if (text.size() - 1 > formats::kHeaderFieldSize) {
        return fault("header line {line} is longer than its field");
      }
    } else if (accepted == kTitleLine) {
      if (text.size() > formats::kTitleTextSize) return fault("the title, line {line}, is cut");
    } else if (accepted <= kFixedBlockLines) {
      // Turns the place into the class number: place 10 is colour 10 - 8 + 1 = 3, place 20 is
      // legend 20 - 17 + 1 = 4.
      const std::size_t k =
          1 + (accepted - (accepted < kFirstLegendLine ? kFirstColourLine : kFirstLegendLine));
      if (text.find(static_cast<char>('0' + k)) == std::string_view::npos) {
        return fault("line {line} does not hold the digit of its colour class");
      }
    } else {
      ++data;
    }
  }
  if (accepted < kFixedBlockLines) return fault("the fixed block ends early, at line {line}");
  if (data != data_lines) return fault("the data lines are not one a nuclide");
  return std::nullopt;
}

std::size_t stored_text_size(const DataLine& line) {
  std::string text = line_text(line.text, formats::kNuclideTextMax);
  // Without a text the field is the LF behind the line's CR.
  std::string field = text.empty() ? std::string("\n") : text + std::string(kLineEnd);
  return normalised_size(field.substr(0, formats::kNuclideTextMax)) + formats::kNuclideTextEndSize;
}

TextRoom text_room(std::size_t states, const std::vector<DataLine>& lines) {
  TextRoom room;
  const std::size_t start = formats::chart_slot_offset(states);
  // The sizes are unsigned, so a start past the limit must give 0 instead of wrapping round to a
  // huge room.
  room.room = start < formats::kChartAddressLimit ? formats::kChartAddressLimit - start : 0;
  std::size_t position = start;  // where the next text begins
  // A start exactly at the limit passes only without lines; the first text would already begin too
  // far and is refused in the loop.
  room.fits = start <= formats::kChartAddressLimit;
  for (const DataLine& line : lines) {
    // Only where a text begins matters, so the last one may run past the limit. With 10 bytes of
    // room, two texts of 6 begin at 0 and 6 and fit, although needed is 12; fits therefore cannot
    // be replaced by comparing needed with room.
    if (position >= formats::kChartAddressLimit) room.fits = false;
    std::size_t size = stored_text_size(line);
    position += size;
    room.needed += size;
  }
  return room;
}

}  // namespace tools
