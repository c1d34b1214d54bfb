// The 16-colour palette of the 640 x 350 EGA/VGA screen mode.
//
// A pixel holds a ColourCode, an index 0-15 into a Palette of 16 entries;
// each entry names one of the 64 EGA hardware colours. Changing an entry
// changes at once every pixel drawn with that index.
//
// An EGA hardware colour is 6 bits in the palette-register format:
//
//   bit   5   4   3   2   1   0
//         r'  g'  b'  R   G   B
//
// A primary bit (R, G, B) adds two thirds of its component's full
// intensity, a secondary bit (r', g', b') one third, so each component is
// 0, 85, 170 or 255 in 8-bit RGB.
// Ref: IBM Enhanced Graphics Adapter technical reference, attribute
// controller palette registers.
#pragma once

#include <array>
#include <cstdint>

namespace display {

// A palette index 0-15; the screen keeps only its low 4 bits.
using ColourCode = std::uint8_t;
// An EGA hardware colour 0-63 (format above).
using HardwareColour = std::uint8_t;

inline constexpr int kPaletteSize = 16;
inline constexpr int kHardwareColourCount = 64;

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The 8-bit RGB of an EGA hardware colour; bits above bit 5 are ignored.
constexpr Rgb ega_to_rgb(HardwareColour colour) {
  auto component = [colour](int primary_bit, int secondary_bit) {
    int thirds = 2 * ((colour >> primary_bit) & 1) + ((colour >> secondary_bit) & 1);
    return static_cast<std::uint8_t>(thirds * 85);
  };
  return Rgb{component(2, 5), component(1, 4), component(0, 3)};
}

class Palette {
 public:
  // Every entry black (hardware colour 0).
  Palette() = default;
  // The palette that the mode starts with: entries 0-15 map to hardware
  // colours 0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63.
  static Palette ega_default();

  // REQUIRES: 0 <= index < kPaletteSize.
  HardwareColour entry(int index) const { return entries_[static_cast<std::size_t>(index)]; }
  // Sets entry index to colour (masked to 6 bits).
  // REQUIRES: 0 <= index < kPaletteSize.
  void set_entry(int index, HardwareColour colour);

  // What a pixel of ColourCode code shows as (only its low 4 bits count).
  Rgb rgb(ColourCode code) const { return ega_to_rgb(entries_[code & 0x0F]); }

  friend bool operator==(const Palette&, const Palette&) = default;

 private:
  std::array<HardwareColour, kPaletteSize> entries_{};
};

}  // namespace display
