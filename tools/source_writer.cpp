#include "tools/source_writer.h"

#include <cstdio>

#include "formats/chart_file.h"

namespace tools {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The text as a line can hold it: control bytes become blanks, and it is
// cut to size bytes.
std::string line_text(const std::string& text, std::size_t size) {
  std::string cut = text.substr(0, size);
  for (char& c : cut) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return cut;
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

std::string compose_chart_source(const ChartSourceText& source) {
  std::string out;
  // Each line appended piece by piece, then its line end.
  auto line = [&out](std::initializer_list<std::string_view> pieces) {
    for (std::string_view piece : pieces) out.append(piece);
    out.append(kLineEnd);
  };
  for (const std::string& comment : source.comments) line({"* ", line_text(comment, 200)});
  for (const std::string& header : source.headers) {
    line({"-", line_text(header, formats::kHeaderFieldSize)});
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
    std::snprintf(numbers, sizeof numbers, "%03d %03d %d %d", data.a, data.z, data.state,
                  data.legend);
    std::string text = line_text(data.text, formats::kNuclideTextMax);
    line({numbers, text.empty() ? "" : " ", text});
  }
  return out;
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
  room.room = start < formats::kChartAddressLimit ? formats::kChartAddressLimit - start : 0;
  std::size_t position = start;  // where the next text begins
  room.fits = start <= formats::kChartAddressLimit;
  for (const DataLine& line : lines) {
    if (position >= formats::kChartAddressLimit) room.fits = false;
    std::size_t size = stored_text_size(line);
    position += size;
    room.needed += size;
  }
  return room;
}

}  // namespace tools
