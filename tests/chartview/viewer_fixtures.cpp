/*
 * Builds the binary inputs of the viewer tests in memory and reads the resulting pictures back for
 * pixel checks. A chart is collected piecewise in ChartBytes, whose setters may run in any order
 * since bytes() alone lays the parts out; only the order of calls that add text matters, as it
 * decides the positions stored in the slots. Failures on the picture side are reported to
 * GoogleTest without ending the test, so callers still get a value back.
 */
#include "viewer_fixtures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <ostream>

#include "formats/reference_tables.h"

namespace viewer_testing {

std::string col2_bytes(const std::vector<State>& states) {
  std::string bytes;
  for (std::size_t i = 0; i < states.size(); ++i) {
    const State& s = states[i];
    // Differs from record to record: 0xA5 for the first, 0xA4 for the second.
    const auto noise = static_cast<char>(0xA5 ^ i);
    formats::NuclideRecord fields;
    fields.z = static_cast<std::uint8_t>(s.z);
    fields.n = static_cast<std::uint8_t>(s.n);
    fields.state = static_cast<std::uint8_t>(s.state);
    fields.flag = true;
    std::array<char, formats::kNuclideRecordSize> record = formats::encode_nuclide_record(fields);
    // Noise in every byte but Z, N and the state's, and in the low bits of
    // the state's byte.
    for (std::size_t at = 0; at < record.size(); ++at) {
      if (at != formats::kRecordZ && at != formats::kRecordN && at != formats::kRecordState) {
        record[at] = noise;
      }
    }
    // Sets bits 0, 1 and 3 and leaves bit 2 as the encoder wrote it.
    record[formats::kRecordState] = static_cast<char>(record[formats::kRecordState] | 0x0B);
    bytes.append(record.data(), record.size());
  }
  return bytes;
}

ChartBytes::ChartBytes(std::size_t slot_count) : slots_(slot_count, formats::kEmptySlot) {
  for (int k = 1; k <= static_cast<int>(formats::kLegendEntryCount); ++k) legend(k, "", 0);
}

void ChartBytes::header(int r, const std::string& text) {
  headers_[static_cast<std::size_t>(r)] = text;
}

// OKAPIX keeps the line end of a short title or legend text.
void ChartBytes::title(const std::string& text) { title_line_ = text + "\r\n"; }

void ChartBytes::legend(int k, const std::string& text, std::uint8_t colour_code) {
  formats::LegendEntry& entry = legend_[static_cast<std::size_t>(k - 1)];
  // Clears what a longer earlier text left behind.
  entry.bytes.fill('\0');
  // The cut comes after the line end is added, so a text that fills the field loses its CR LF.
  const std::string line = (text + "\r\n").substr(0, formats::kLegendTextSize);
  std::copy(line.begin(), line.end(), entry.bytes.begin());
  entry.bytes[formats::kLegendColourByte] = static_cast<char>(colour_code);
}

void ChartBytes::assign(std::size_t i, int legend_entry, const std::string& text) {
  // Taken before the append: if the first record encodes to 7 bytes, the second starts at
  // text_start() + 7. The slot keeps only 16 bits of it.
  std::size_t position = text_start() + texts_.size();
  texts_ += formats::encode_nuclide_text(formats::NuclideText{text});
  raw_slot(i, static_cast<std::uint16_t>(position), static_cast<std::uint8_t>(legend_entry));
}

void ChartBytes::raw_slot(std::size_t i, std::uint16_t position, std::uint8_t entry) {
  slots_[i] = formats::ChartSlot{position, entry};
}

std::string ChartBytes::bytes() const {
  formats::ChartFile chart;
  for (const std::string& text : headers_) chart.append_header_field(text);
  chart.append_title_field(title_line_);
  chart.append_legend(legend_);
  // The slots must exist before set_slot() can fill them.
  chart.append_empty_slots(slots_.size());
  for (std::size_t i = 0; i < slots_.size(); ++i) chart.set_slot(i, slots_[i]);
  // The text area as the test made it, which need not be records.
  const formats::ChartTrailer trailer{{'\x12', '\x34'}};
  return chart.bytes() + texts_ + std::string(trailer.bytes.data(), trailer.bytes.size());
}

std::string cursor_record(const CursorPixels& pixels) {
  const formats::CursorRecord record = formats::encode_cursor_record(formats::CursorImage{pixels});
  return std::string(record.begin(), record.end());
}

std::ostream& operator<<(std::ostream& out, const Rgb& rgb) {
  return out << "(" << rgb.red << ", " << rgb.green << ", " << rgb.blue << ")";
}

Rgb Picture::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    ADD_FAILURE() << "pixel (" << x << ", " << y << ") lies outside the picture";
    // No stored byte is negative, so this equals no real colour.
    return {-1, -1, -1};
  }
  // At width 4, pixel (2, 1) starts at byte 3 * (1 * 4 + 2) = 18.
  std::size_t i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x));
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

Picture read_png(const std::filesystem::path& path) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << "libpng cannot read " << path << ": " << image.message;
    return picture;
  }
  // Must be read before the next line replaces the file's own format with the one asked for.
  picture.palette_based = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  image.format = PNG_FORMAT_RGB;
  // The size follows from the format just set, 3 bytes a pixel.
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << "libpng cannot decode " << path << ": " << image.message;
    png_image_free(&image);
    return picture;
  }
  // Set only after decoding succeeds; until then the size stays 0 x 0 and at() rejects every
  // pixel.
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.read = true;
  return picture;
}

}  // namespace viewer_testing
