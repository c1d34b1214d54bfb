// Checks of chart pictures read back from PNG files: the palette as its
// documentation gives it, and text in the bitmap font.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "chartview/image.h"
#include "display/font8x8.h"
#include "viewer_fixtures.h"

namespace viewer_testing::chart_checks {

using viewer::Box;

// The chart palette as its documentation gives it.
inline Rgb code_rgb(int code) {
  switch (code) {
    case 1:
      return {255, 200, 130};  // light orange
    case 2:
      return {245, 130, 20};  // orange
    case 4:
      return {150, 225, 110};  // light green
    case 7:
      return {35, 95, 225};  // blue
    case 8:
      return {250, 150, 200};  // pink
    case 10:
      return {25, 145, 45};  // green
    case 12:
      return {0, 0, 0};  // black
    case 13:
      return {220, 30, 30};  // red
    case 14:
      return {255, 230, 40};  // yellow
    case 15:
      return {255, 255, 255};  // white
    default:
      return {125, 125, 125};  // no name
  }
}
inline const Rgb kBackground{232, 232, 232};
inline const Rgb kEmptySlot{196, 196, 196};
inline const Rgb kInk{40, 40, 40};
inline const Rgb kMagicLine{150, 150, 150};

// A point of a cell outside its isomer mark.
inline Rgb ground_colour(const Picture& picture, const Box& cell) {
  return picture.at(cell.x + 1, cell.y + 1);
}
inline Rgb centre_colour(const Picture& picture, const Box& box) {
  return picture.at(box.centre_x(), box.centre_y());
}

// Checks that text stands in box in the bitmap font at scale: every font
// pixel of every glyph is ink or background as the glyph says.
inline void expect_text(const Picture& picture, const Box& box, const std::string& text, int scale,
                        Rgb ink, Rgb background) {
  ASSERT_EQ(box.width, static_cast<int>(text.size()) * 8 * scale) << text;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const display::Glyph& glyph = display::glyph_for(static_cast<unsigned char>(text[i]));
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        int x = box.x + (static_cast<int>(i) * 8 + column) * scale + scale / 2;
        int y = box.y + row * scale + scale / 2;
        EXPECT_EQ(picture.at(x, y), display::glyph_ink(glyph, column, row) ? ink : background)
            << "\"" << text << "\" character " << i << " font pixel (" << column << ", " << row
            << ")";
      }
    }
  }
}

}  // namespace viewer_testing::chart_checks
