// The colour names of a chart source: each of the nine colour lines of its
// fixed block names the colour of a legend entry in English or in French,
// in any letter case ("3 rouge", "7 GREEN LIGHT"), and the chart file keeps
// the ColourCode of the name (formats/chart_file.h, LegendEntry byte 15).
//
//   NAME           FRENCH        CODE
//   LIGHT ORANGE   ORANGE CLAIR  1
//   ORANGE         ORANGE        2
//   YELLOW         JAUNE         14
//   RED            ROUGE         13
//   BLUE           BLEU          7
//   GREEN LIGHT    VERT CLAIR    4
//   GREEN          VERT          10
//   BLACK          NOIR          12
//   WHITE          BLANC         15
//   ROSE           PINK          8
//
// A line is searched for the names in this order, the first one that occurs
// in it (upper-cased) giving the code: a name that contains another stands
// ahead of it, so that the longer one is found first.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "formats/chart_file.h"

namespace formats {

struct ColourName {
  std::string_view name_1;
  std::string_view name_2;
  ColourCode code;
};

inline constexpr std::array<ColourName, 10> kColourNameTable = {{
    {"LIGHT ORANGE", "ORANGE CLAIR", 1},
    {"ORANGE", "ORANGE", 2},
    {"YELLOW", "JAUNE", 14},
    {"RED", "ROUGE", 13},
    {"BLUE", "BLEU", 7},
    {"GREEN LIGHT", "VERT CLAIR", 4},
    {"GREEN", "VERT", 10},
    {"BLACK", "NOIR", 12},
    {"WHITE", "BLANC", 15},
    {"ROSE", "PINK", 8},
}};

// The code of the first name of the table that occurs in line, upper-cased;
// nullopt when none does.
inline std::optional<ColourCode> colour_code_in(std::string_view line) {
  std::string upper(line);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (const ColourName& colour : kColourNameTable) {
    if (upper.find(colour.name_1) != std::string::npos ||
        upper.find(colour.name_2) != std::string::npos) {
      return colour.code;
    }
  }
  return std::nullopt;
}

}  // namespace formats
