#include "viewer_fixtures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <ostream>

namespace viewer_testing {

std::string col2_bytes(const std::vector<State>& states) {
  std::string bytes;
  for (std::size_t i = 0; i < states.size(); ++i) {
    const State& s = states[i];
    auto noise = static_cast<char>(0xA5 ^ i);
    // Byte 6: state in bits 4-6, bit 7 and bits 0-3 set to something else.
    auto byte6 = static_cast<char>(0x80 | (s.state << 4) | 0x0B);
    bytes += std::string{static_cast<char>(s.z),
                         static_cast<char>(s.n),
                         noise,
                         noise,
                         noise,
                         noise,
                         byte6,
                         noise,
                         noise};
  }
  return bytes;
}

ChartBytes::ChartBytes(std::size_t slot_count) : slots_(slot_count), fixed_(309, '\0') {
  for (int k = 1; k <= 9; ++k) legend(k, "", 0);
  for (std::size_t i = 0; i < slot_count; ++i) fixed_ += std::string("\xFA\xFF\x09", 3);
}

void ChartBytes::header(int r, const std::string& text) {
  std::string field = text.substr(0, 25);
  field.resize(25, '\0');
  fixed_.replace(static_cast<std::size_t>(25 * r), 25, field);
}

void ChartBytes::title(const std::string& text) {
  // OKAPIX keeps the line end of a short title.
  std::string field = (text + "\r\n").substr(0, 14);
  field.resize(15, '\0');
  fixed_.replace(150, 15, field);
}

void ChartBytes::legend(int k, const std::string& text, std::uint8_t colour_code) {
  std::string entry = (text + "\r\n").substr(0, 14);
  entry.resize(15, '\0');
  entry += static_cast<char>(colour_code);
  fixed_.replace(static_cast<std::size_t>(165 + 16 * (k - 1)), 16, entry);
}

void ChartBytes::assign(std::size_t i, int legend_entry, const std::string& text) {
  std::size_t position = text_start() + texts_.size();
  texts_ += text + "\r\n";
  raw_slot(i, static_cast<std::uint16_t>(position), static_cast<std::uint8_t>(legend_entry));
}

void ChartBytes::raw_slot(std::size_t i, std::uint16_t position, std::uint8_t entry) {
  std::string slot{static_cast<char>(position & 0xFF), static_cast<char>(position >> 8),
                   static_cast<char>(entry)};
  fixed_.replace(309 + 3 * i, 3, slot);
}

std::string ChartBytes::bytes() const { return fixed_ + texts_ + "\x12\x34"; }

std::string cursor_record(const CursorPixels& pixels) {
  std::string record = {14, 0, 14, 0};
  for (int r = 0; r < 15; ++r) {
    for (int plane = 3; plane >= 0; --plane) {
      unsigned char bytes[2] = {0, 0};
      for (int c = 0; c < 15; ++c) {
        if ((pixels[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] >> plane) & 1) {
          bytes[c / 8] = static_cast<unsigned char>(bytes[c / 8] | (0x80 >> (c % 8)));
        }
      }
      record += static_cast<char>(bytes[0]);
      record += static_cast<char>(bytes[1]);
    }
  }
  record.append(11, '\0');
  return record;
}

std::ostream& operator<<(std::ostream& out, const Rgb& rgb) {
  return out << "(" << rgb.red << ", " << rgb.green << ", " << rgb.blue << ")";
}

Rgb Picture::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    ADD_FAILURE() << "pixel (" << x << ", " << y << ") lies outside the picture";
    return {-1, -1, -1};
  }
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
  picture.palette_based = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << "libpng cannot decode " << path << ": " << image.message;
    png_image_free(&image);
    return picture;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.read = true;
  return picture;
}

}  // namespace viewer_testing
