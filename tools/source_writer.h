// A chart source as OKAPIX compiles it: comment lines, the fixed block of
// six header lines, the title, nine colour lines and nine legend lines, then
// one data line per nuclide state ("AAA ZZZ S C text"), lines ended by CR
// LF. And the room its texts take in the chart file, which OKAPIX refuses
// past its 16-bit positions.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "colourings/colourings.h"

namespace tools {

struct DataLine {
  int a = 0;
  int z = 0;
  int state = 0;   // 0 or 1
  int legend = 0;  // 1 to 9
  std::string text;
};

struct ChartSourceText {
  std::vector<std::string> comments;  // each written after "* "
  std::array<std::string, 6> headers;
  std::string title;
  std::vector<colourings::ChartClass> classes;  // 1 to 9; the rest of the nine are unused
  std::vector<DataLine> lines;
};

// The source's bytes. Texts longer than a line holds (25 characters for a
// header, 14 for the title, a legend or a nuclide's text) are cut; a data
// line without a text ends right after its colour digit, which gives the
// nuclide its colour and a text of one blank.
std::string compose_chart_source(const ChartSourceText& source);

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
