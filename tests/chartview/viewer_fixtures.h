// Hand-made files for the chartview tests, composed with the encoders of
// formats/ as OKAPIX and curedit write them (and, where a test needs it, as
// they never would), and PNG pictures read back with libpng.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/chart_file.h"
#include "formats/cursor_record.h"

namespace viewer_testing {

// A nuclide state as Refdata\Col2.if1 stores it.
struct State {
  int z = 0;
  int n = 0;
  int state = 0;
};

// The records of the states. The bits that are not Z, N or the state carry
// noise, as the host's file does.
std::string col2_bytes(const std::vector<State>& states);

// A chart file for slot_count nuclide states, as OKAPIX writes it: six
// header fields, title, legend, slot table with every slot empty (FA FF 09),
// the text records appended by assign(), the trailer last.
class ChartBytes {
 public:
  explicit ChartBytes(std::size_t slot_count);

  void header(int r, const std::string& text);  // r = 0 ... 5
  void title(const std::string& text);          // up to 14 characters
  // Entry k = 1 ... 9.
  void legend(int k, const std::string& text, std::uint8_t colour_code);
  // Appends the text record (text + CR LF) and points slot i at it.
  void assign(std::size_t i, int legend_entry, const std::string& text);
  // The slot's three bytes as given.
  void raw_slot(std::size_t i, std::uint16_t position, std::uint8_t entry);
  // Appends bytes to the text area as they are.
  void append_text_area(const std::string& bytes) { texts_ += bytes; }

  std::size_t text_start() const { return formats::chart_slot_offset(slots_.size()); }
  std::size_t text_area_size() const { return texts_.size(); }
  // The whole file, trailer included.
  std::string bytes() const;

 private:
  std::array<std::string, formats::kHeaderFieldCount> headers_;
  std::string title_line_;
  std::array<formats::LegendEntry, formats::kLegendEntryCount> legend_{};
  std::vector<formats::ChartSlot> slots_;
  std::string texts_;
};

// A cursor's ColourCodes, pixels[row][column], and its record.
using CursorPixels = decltype(formats::CursorImage::pixels);
std::string cursor_record(const CursorPixels& pixels);

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& rgb);

// A PNG file read back with libpng.
struct Picture {
  bool read = false;
  bool palette_based = false;  // an indexed PNG
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row by row

  Rgb at(int x, int y) const;
};
Picture read_png(const std::filesystem::path& path);

}  // namespace viewer_testing
