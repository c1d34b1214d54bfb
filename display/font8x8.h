// The 8 x 8 bitmap font of the display layer and text drawing with it.
//
// A glyph is 8 rows of 8 pixels, top row first; in a row byte bit 7 is the
// leftmost pixel. Character codes are the host's code page 437. The
// printable ASCII characters 32-126 and the letters and signs above 127
// (accented letters, Greek, the micro and degree signs, plus-minus, ...)
// have their own glyphs, drawn in columns 1-5 so that neighbouring
// characters keep two columns apart; capitals and digits stand in rows 0-6,
// descenders reach row 7. Every other character code (the control codes,
// box drawing) shows as a small hollow box.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "framebuffer.h"

namespace display {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 8;

using Glyph = std::array<std::uint8_t, kGlyphHeight>;

// The glyph of character code c.
const Glyph& glyph_for(unsigned char c);

// True when pixel (column, row) of the glyph is ink.
// REQUIRES: 0 <= column < kGlyphWidth, 0 <= row < kGlyphHeight.
constexpr bool glyph_ink(const Glyph& glyph, int column, int row) {
  return ((glyph[static_cast<std::size_t>(row)] >> (7 - column)) & 1) != 0;
}

// Draws text with its top-left corner at (x, y), one glyph cell of
// kGlyphWidth pixels per byte, left to right. Only the ink pixels are
// written (in colour and mode); the background stays as it was.
void draw_text(Framebuffer& screen, int x, int y, std::string_view text, ColourCode colour,
               WriteMode mode = WriteMode::kCopy);

}  // namespace display
