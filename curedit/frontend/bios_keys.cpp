// SDL keyboard events as PC BIOS key codes; see bios_keys.h.
#include "bios_keys.h"

#include <iterator>

namespace curedit::frontend {

namespace {

struct KeyCode {
  SDL_Keycode key;
  std::uint16_t code;
};

// Keys that give one character code without typing a character.
// clang-format off
constexpr KeyCode kControlKeys[] = {
    // SDL key        BIOS code
    {SDLK_RETURN,     13},
    {SDLK_KP_ENTER,   13},
    {SDLK_ESCAPE,     27},
    {SDLK_BACKSPACE,  8},
    {SDLK_TAB,        9},
};
// clang-format on

// Extended keys: 0 and then the scan code of the key.
// Ref: IBM PC BIOS keyboard service (INT 16h), extended codes of the
// unshifted keys; F11 and F12 as on the 101-key keyboard.
// clang-format off
constexpr KeyCode kExtendedKeys[] = {
    // SDL key        BIOS scan code
    {SDLK_UP,         72},
    {SDLK_DOWN,       80},
    {SDLK_LEFT,       75},
    {SDLK_RIGHT,      77},
    {SDLK_HOME,       71},
    {SDLK_END,        79},
    {SDLK_PAGEUP,     73},
    {SDLK_PAGEDOWN,   81},
    {SDLK_INSERT,     82},
    {SDLK_DELETE,     83},
    {SDLK_F1,         59},
    {SDLK_F2,         60},
    {SDLK_F3,         61},
    {SDLK_F4,         62},
    {SDLK_F5,         63},
    {SDLK_F6,         64},
    {SDLK_F7,         65},
    {SDLK_F8,         66},
    {SDLK_F9,         67},
    {SDLK_F10,        68},
    {SDLK_F11,        133},
    {SDLK_F12,        134},
};
// clang-format on
static_assert(std::size(kExtendedKeys) == 22, "four cursor keys, six editing keys, F1-F12");

// The keypad with NumLock off: the cursor and editing keys printed on it,
// with the same codes as the keys of their own. With NumLock on the keypad
// types digits and a full stop, which come as text.
// clang-format off
constexpr KeyCode kKeypadKeys[] = {
    // SDL key        BIOS scan code
    {SDLK_KP_8,       72},  // up
    {SDLK_KP_2,       80},  // down
    {SDLK_KP_4,       75},  // left
    {SDLK_KP_6,       77},  // right
    {SDLK_KP_7,       71},  // Home
    {SDLK_KP_1,       79},  // End
    {SDLK_KP_9,       73},  // PgUp
    {SDLK_KP_3,       81},  // PgDn
    {SDLK_KP_0,       82},  // Ins
    {SDLK_KP_PERIOD,  83},  // Del
};
// clang-format on

}  // namespace

std::vector<std::uint16_t> bios_codes_for_key(SDL_Keycode key, std::uint16_t modifiers) {
  for (const KeyCode& entry : kControlKeys) {
    if (entry.key == key) return {entry.code};
  }
  for (const KeyCode& entry : kExtendedKeys) {
    if (entry.key == key) return {0, entry.code};
  }
  if ((modifiers & KMOD_NUM) == 0) {
    for (const KeyCode& entry : kKeypadKeys) {
      if (entry.key == key) return {0, entry.code};
    }
  }
  return {};
}

bool is_break_key(SDL_Keycode key, std::uint16_t modifiers) {
  return key == SDLK_c && (modifiers & KMOD_CTRL) != 0;
}

std::vector<std::uint16_t> bios_codes_for_text(std::string_view utf8) {
  std::vector<std::uint16_t> codes;
  for (char c : utf8) {
    auto byte = static_cast<unsigned char>(c);
    // Bytes of multi-byte characters are 0x80 and above.
    if (byte >= 0x20 && byte < 0x7F) codes.push_back(byte);
  }
  return codes;
}

}  // namespace curedit::frontend
