// The display layer on its own: palette, drawing operations, planar
// capture and the 8 x 8 font, read back from the framebuffer.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "display/font8x8.h"
#include "display/framebuffer.h"
#include "display/palette.h"
#include "display/planar.h"

namespace {

using display::ColourCode;
using display::Framebuffer;
using display::Rect;
using display::WriteMode;

using PixelSet = std::set<std::pair<int, int>>;

PixelSet pixels_not(const Framebuffer& screen, ColourCode colour) {
  PixelSet found;
  for (int y = 0; y < display::kScreenHeight; ++y) {
    for (int x = 0; x < display::kScreenWidth; ++x) {
      if (screen.pixel(x, y) != colour) found.insert({x, y});
    }
  }
  return found;
}

// The outline of (left, top)-(right, bottom) within the screen, by
// definition: the pixels of the rectangle that lie on one of its edges.
PixelSet outline(int left, int top, int right, int bottom) {
  PixelSet pixels;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      bool on_edge = x == left || x == right || y == top || y == bottom;
      if (on_edge && Framebuffer::contains(x, y)) pixels.insert({x, y});
    }
  }
  return pixels;
}

TEST(PaletteTest, EveryHardwareColourMatchesTheThirdsFormula) {
  for (int colour = 0; colour < display::kHardwareColourCount; ++colour) {
    auto bit = [colour](int n) { return (colour >> n) & 1; };
    // Primary bit: two thirds of full intensity; secondary bit: one third.
    display::Rgb expected{static_cast<std::uint8_t>(255 * (2 * bit(2) + bit(5)) / 3),
                          static_cast<std::uint8_t>(255 * (2 * bit(1) + bit(4)) / 3),
                          static_cast<std::uint8_t>(255 * (2 * bit(0) + bit(3)) / 3)};
    EXPECT_EQ(display::ega_to_rgb(static_cast<display::HardwareColour>(colour)), expected)
        << "hardware colour " << colour;
  }
}

TEST(PaletteTest, DefaultEntriesAndTheColoursTheyShow) {
  display::Palette palette = display::Palette::ega_default();
  const std::array<int, 16> expected = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(palette.entry(i), expected[i]) << "entry " << i;
  EXPECT_EQ(palette.rgb(5), (display::Rgb{170, 0, 170}));    // magenta
  EXPECT_EQ(palette.rgb(6), (display::Rgb{170, 85, 0}));     // brown
  EXPECT_EQ(palette.rgb(10), (display::Rgb{85, 255, 85}));   // light green
  EXPECT_EQ(palette.rgb(11), (display::Rgb{85, 255, 255}));  // light cyan
  EXPECT_EQ(palette.rgb(14), (display::Rgb{255, 255, 85}));  // yellow
  EXPECT_EQ(palette.rgb(15), (display::Rgb{255, 255, 255}));
  // Only the low four bits of a code select an entry.
  EXPECT_EQ(palette.rgb(0x15), palette.rgb(5));
}

TEST(PaletteTest, SetEntryKeepsSixBitsAndRecoloursAtOnce) {
  display::Palette palette = display::Palette::ega_default();
  palette.set_entry(13, 28);
  EXPECT_EQ(palette.rgb(13), (display::Rgb{170, 85, 85}));
  palette.set_entry(3, 64 + 7);
  EXPECT_EQ(palette.entry(3), 7);

  Framebuffer screen;
  screen.set_pixel(0, 0, 13);
  std::vector<std::uint32_t> argb(std::size_t{display::kScreenWidth} * display::kScreenHeight);
  display::render_argb(screen, palette, argb);
  EXPECT_EQ(argb[0], 0xFFAA5555u);
  EXPECT_EQ(argb[1], 0xFF000000u);
  palette.set_entry(13, 63);
  display::render_argb(screen, palette, argb);
  EXPECT_EQ(argb[0], 0xFFFFFFFFu);
}

TEST(FramebufferTest, SetPixelCopiesOrCombinesAndIgnoresTheOutside) {
  Framebuffer screen;
  screen.set_pixel(3, 4, 0x1C);  // only the low four bits are kept
  EXPECT_EQ(screen.pixel(3, 4), 12);
  screen.set_pixel(3, 4, 10, WriteMode::kXor);
  EXPECT_EQ(screen.pixel(3, 4), 12 ^ 10);
  screen.set_pixel(3, 4, 5);
  EXPECT_EQ(screen.pixel(3, 4), 5);

  Framebuffer before = screen;
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {640, 0}, {0, 350}, {10000, -10000}}) {
    screen.set_pixel(x, y, 15);
    EXPECT_EQ(screen.pixel(x, y), 0);
  }
  EXPECT_EQ(screen, before);
}

TEST(FramebufferTest, RectangleOutlinesAreOnePixelWideAndClipped) {
  struct Case {
    const char* name;
    Rect rect;
    PixelSet expected;
  };
  const Case cases[] = {
      {"preview frame", {9, 9, 25, 25}, outline(9, 9, 25, 25)},
      {"corners given the other way", {25, 25, 9, 9}, outline(9, 9, 25, 25)},
      {"one pixel", {7, 8, 7, 8}, {{7, 8}}},
      {"one column", {4, 2, 4, 6}, outline(4, 2, 4, 6)},
      {"one row", {2, 4, 6, 4}, outline(2, 4, 6, 4)},
      {"two by two", {0, 0, 1, 1}, outline(0, 0, 1, 1)},
      {"the whole screen", {0, 0, 639, 349}, outline(0, 0, 639, 349)},
      {"over the bottom right", {630, 340, 700, 400}, outline(630, 340, 700, 400)},
      {"over the top left", {-5, -5, 3, 3}, outline(-5, -5, 3, 3)},
      {"outside", {-10, -10, -2, -2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Framebuffer screen;
    screen.draw_rectangle(c.rect, 5);
    EXPECT_EQ(pixels_not(screen, 0), c.expected);
    for (auto [x, y] : c.expected) EXPECT_EQ(screen.pixel(x, y), 5);

    // In exclusive or every outline pixel is combined exactly once, so a
    // second drawing restores whatever was there.
    Framebuffer patterned;
    for (int y = 0; y < display::kScreenHeight; ++y) {
      for (int x = 0; x < display::kScreenWidth; ++x) {
        patterned.set_pixel(x, y, static_cast<ColourCode>((x * 7 + y * 3) & 15));
      }
    }
    Framebuffer xored = patterned;
    xored.draw_rectangle(c.rect, 9, WriteMode::kXor);
    for (auto [x, y] : c.expected) {
      EXPECT_EQ(xored.pixel(x, y), patterned.pixel(x, y) ^ 9) << x << "," << y;
    }
    xored.draw_rectangle(c.rect, 9, WriteMode::kXor);
    EXPECT_EQ(xored, patterned);
  }
}

TEST(FramebufferTest, FilledRectanglesAreClippedToTheScreen) {
  Framebuffer screen;
  screen.clear(3);
  screen.fill_rectangle({0, 100, 640, 350}, 0);  // what the editor wipes
  for (int y = 0; y < display::kScreenHeight; ++y) {
    for (int x : {0, 1, 320, 638, 639}) {
      EXPECT_EQ(screen.pixel(x, y), y >= 100 ? 0 : 3) << x << "," << y;
    }
  }
  EXPECT_EQ(pixels_not(screen, 3).size(), std::size_t{640} * 250);

  Framebuffer small;
  small.fill_rectangle({12, 6, 10, 4}, 0x2E);  // corners either way, four bits kept
  PixelSet expected;
  for (int y = 4; y <= 6; ++y) {
    for (int x = 10; x <= 12; ++x) expected.insert({x, y});
  }
  EXPECT_EQ(pixels_not(small, 0), expected);
  EXPECT_EQ(small.pixel(11, 5), 14);

  Framebuffer untouched;
  untouched.fill_rectangle({-20, -20, -1, 400}, 15);
  untouched.fill_rectangle({640, 0, 700, 349}, 15);
  EXPECT_TRUE(pixels_not(untouched, 0).empty());
}

// Reads a pixel back out of a planar image (the layout of planar.h).
int planar_pixel(const std::vector<std::uint8_t>& image, int width, int x, int y) {
  std::size_t pitch = display::planar_pitch(width);
  std::size_t row = 4 + static_cast<std::size_t>(y) * 4 * pitch;
  int code = 0;
  for (int plane = 3; plane >= 0; --plane) {
    std::uint8_t byte =
        image[row + static_cast<std::size_t>(3 - plane) * pitch + static_cast<std::size_t>(x / 8)];
    if ((byte >> (7 - x % 8)) & 1) code |= 1 << plane;
  }
  return code;
}

TEST(PlanarTest, CaptureHoldsEveryPixelAndLeavesTheRestOfTheBuffer) {
  Framebuffer screen;
  for (int y = 0; y < display::kScreenHeight; ++y) {
    for (int x = 0; x < display::kScreenWidth; ++x) {
      screen.set_pixel(x, y, static_cast<ColourCode>((x * 5 + y * 11 + x * y) % 16));
    }
  }
  struct Case {
    Rect rect;
    std::size_t size;
  };
  const Case cases[] = {
      {{10, 10, 24, 24}, 124},                             // a cursor: 15 x 15, 2 bytes a plane
      {{0, 0, 7, 0}, 8},                                   // 8 wide: 1 byte a plane
      {{3, 7, 18, 9}, 28},                                 // 16 wide: every bit used
      {{632, 340, 639, 349}, 44}, {{40, 30, 32, 20}, 92},  // corners the other way: 9 x 11
  };
  for (const Case& c : cases) {
    int left = std::min(c.rect.left, c.rect.right);
    int top = std::min(c.rect.top, c.rect.bottom);
    int width = std::max(c.rect.left, c.rect.right) - left + 1;
    int height = std::max(c.rect.top, c.rect.bottom) - top + 1;
    SCOPED_TRACE(testing::Message() << width << " x " << height << " at " << left << "," << top);
    ASSERT_EQ(display::planar_image_size(width, height), c.size);

    std::vector<std::uint8_t> image(c.size + 3, 0xA5);
    EXPECT_EQ(display::capture_planar(screen, c.rect, image), c.size);
    EXPECT_EQ(image[0] | image[1] << 8, width - 1);
    EXPECT_EQ(image[2] | image[3] << 8, height - 1);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        ASSERT_EQ(planar_pixel(image, width, x, y), screen.pixel(left + x, top + y))
            << "pixel " << x << "," << y;
      }
      // The unused positions of a plane's last byte stay 0.
      for (int x = width; x < static_cast<int>(8 * display::planar_pitch(width)); ++x) {
        ASSERT_EQ(planar_pixel(image, width, x, y), 0) << "padding bit " << x;
      }
    }
    for (std::size_t i = c.size; i < image.size(); ++i) EXPECT_EQ(image[i], 0xA5);
  }
}

TEST(FontTest, PrintableCharactersHaveDistinctGlyphsWithRoomBetweenThem) {
  std::set<display::Glyph> seen;
  const display::Glyph& box = display::glyph_for(0);
  // ASCII, and the letters and signs of code page 437 above 127 that the
  // font has (the no-break space 255 is blank, as the space is).
  std::vector<int> codes;
  for (int c = 33; c <= 126; ++c) codes.push_back(c);
  for (int c = 128; c < 255; ++c) {
    if (display::glyph_for(static_cast<unsigned char>(c)) != box) codes.push_back(c);
  }
  EXPECT_GE(codes.size(), 94u + 70u);
  for (int c : codes) {
    const display::Glyph& glyph = display::glyph_for(static_cast<unsigned char>(c));
    int ink = 0;
    for (int row = 0; row < display::kGlyphHeight; ++row) {
      for (int column = 0; column < display::kGlyphWidth; ++column) {
        if (!display::glyph_ink(glyph, column, row)) continue;
        ++ink;
        EXPECT_TRUE(column >= 1 && column <= 5) << "code " << c << " has ink in column " << column;
      }
    }
    EXPECT_GE(ink, 2) << "code " << c;
    EXPECT_TRUE(seen.insert(glyph).second) << "code " << c << " repeats a glyph";
  }
  EXPECT_EQ(display::glyph_for(' '), display::Glyph{});
  EXPECT_EQ(display::glyph_for(255), display::Glyph{});
  // The host's texts in units: micro, degree, plus-minus, Greek letters and
  // French accents have glyphs of their own.
  for (int c : {0xE6, 0xF8, 0xF1, 0xE0, 0xE1, 0xEA, 0x82, 0x8A, 0x85, 0x87, 0x80, 0x90}) {
    EXPECT_NE(display::glyph_for(static_cast<unsigned char>(c)), box) << c;
  }
  // Codes without a glyph of their own show one placeholder, unlike any
  // printable character.
  EXPECT_EQ(display::glyph_for(127), box);
  EXPECT_EQ(display::glyph_for(200), box);  // box drawing
  EXPECT_EQ(display::glyph_for(31), box);
  EXPECT_EQ(seen.count(box), 0u);
}

TEST(FontTest, TextWritesOnlyInkCellByCellAndIsClipped) {
  Framebuffer screen;
  screen.clear(7);
  display::draw_text(screen, 100, 5, "Hi", 12);
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 16; ++column) {
      const display::Glyph& glyph = display::glyph_for(column < 8 ? 'H' : 'i');
      bool ink = display::glyph_ink(glyph, column % 8, row);
      EXPECT_EQ(screen.pixel(100 + column, 5 + row), ink ? 12 : 7) << column << "," << row;
    }
  }
  for (auto [x, y] : pixels_not(screen, 7)) {
    EXPECT_TRUE(x >= 100 && x < 116 && y >= 5 && y < 13) << x << "," << y;
  }

  // The last column of the screen: what does not fit is cut off.
  Framebuffer edge;
  display::draw_text(edge, 636, 346, "MM", 15);
  PixelSet drawn = pixels_not(edge, 0);
  EXPECT_FALSE(drawn.empty());
  for (auto [x, y] : drawn) EXPECT_TRUE(x >= 636 && y >= 346) << x << "," << y;

  // Exclusive or twice leaves no trace.
  Framebuffer before = screen;
  display::draw_text(screen, 98, 3, "xor", 9, WriteMode::kXor);
  EXPECT_NE(screen, before);
  display::draw_text(screen, 98, 3, "xor", 9, WriteMode::kXor);
  EXPECT_EQ(screen, before);
}

}  // namespace
