// SDL keyboard events as PC BIOS key codes.
//
// Characters come from SDL's text input, so that Shift and the keyboard
// layout are respected ("C" and "c" differ): a printable ASCII character
// gives its character code. Keys that type no character come from key-down
// events: Enter 13, Esc 27, Backspace 8, Tab 9, and the cursor, editing and
// function keys as 0 followed by their BIOS scan code.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace curedit::frontend {

// The key codes of a key-down event for key; none when the key types a
// character (its text input event gives it) or has no BIOS code.
std::vector<std::uint16_t> bios_codes_for_key(SDL_Keycode key);

// The key codes of the characters of a text input event (UTF-8): one per
// printable ASCII character; other characters have no code and are dropped.
std::vector<std::uint16_t> bios_codes_for_text(std::string_view utf8);

}  // namespace curedit::frontend
