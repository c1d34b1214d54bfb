// The EGA default palette; see palette.h.
#include "palette.h"

namespace display {

Palette Palette::ega_default() {
  // Ref: the palette that the EGA BIOS loads when it sets a 16-colour mode:
  // the eight low-intensity colours (with brown, 20, in place of dark
  // yellow, 6) and then the eight high-intensity ones.
  static constexpr std::array<HardwareColour, kPaletteSize> kDefault = {
      0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  Palette palette;
  palette.entries_ = kDefault;
  return palette;
}

void Palette::set_entry(int index, HardwareColour colour) {
  entries_[static_cast<std::size_t>(index)] = colour & 0x3F;
}

}  // namespace display
