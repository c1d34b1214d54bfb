// A chart source as OKAPIX compiles it (formats/chart_source.h): comment
// lines, the fixed block of six header lines, the title, nine colour lines
// and nine legend lines, then one data line per nuclide state ("AAA ZZZ S C
// text"), lines ended by CR LF. Its texts are in the host's code page 437.
// And the room its texts take in the chart file, which OKAPIX refuses past
// its 16-bit positions.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colourings/colourings.h"
#include "formats/chart_file.h"

namespace tools {

struct DataLine {
  int a = 0;
  int z = 0;
  int state = 0;   // 0 or 1
  int legend = 0;  // 1 to 9
  std::string text;
};

// Every text in code page 437; a control character in one is written as a
// blank.
struct ChartSourceText {
  std::vector<std::string> comments;  // each on comment lines of its own, broken at blanks
  std::vector<std::string> headers;   // what the header lines say (header_lines)
  std::string title;                  // REQUIRES: title_fault(title) gives none
  std::vector<colourings::ChartClass> classes;  // 1 to 9; the rest of the nine are unused
  std::vector<DataLine> lines;
};

// The source's bytes. A legend text or a nuclide's text longer than a line
// holds (14 characters) is cut; a data line without a text ends right after
// its colour digit, which gives the nuclide its colour and a text of one
// blank. No line is longer than a read of OKAPIX takes.
std::string compose_chart_source(const ChartSourceText& source);

// The six header fields that say items, none cut in the chart: each item on
// lines of 25 characters at most, broken at blanks (a longer word at 25),
// the lines after its first indented by two blanks; where they would take
// more than six lines, the items of most lines lose their last ones, the
// last line left ending in "...". Fields beyond the items are empty.
std::array<std::string, formats::kHeaderFieldCount> header_lines(
    const std::vector<std::string>& items);

// The text as a line of the source holds it: control characters made
// blanks, cut to size bytes.
std::string line_text(std::string_view text, std::size_t size);

// Why text (code page 437) cannot be a chart's title line, as a message
// with the hole {title} for the text as given: empty, longer than 14
// characters, beginning with '*' (a comment line) or holding a control
// character; nullopt when it can.
std::optional<std::string_view> title_fault(std::string_view text);

// What keeps source from being read by OKAPIX as a chart of data_lines
// nuclides with its header lines and title whole, or nullopt: a line longer
// than a read, one without its line end or with a zero byte, a fixed block
// whose lines are not in their places, a header or title longer than its
// field.
std::optional<std::string> source_fault(std::string_view source, std::size_t data_lines);

// The bytes that line's text takes in a chart file, its CR LF included, as
// OKAPIX stores it.
std::size_t stored_text_size(const DataLine& line);

struct TextRoom {
  std::size_t needed = 0;  // the bytes of all texts
  std::size_t room = 0;    // what a chart of that many states has for them
  bool fits = false;       // every text begins below the 16-bit limit
};
// The room of the texts of lines in a chart file of states slots.
TextRoom text_room(std::size_t states, const std::vector<DataLine>& lines);

}  // namespace tools
