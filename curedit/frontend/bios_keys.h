// SDL keyboard events as PC BIOS key codes.
//
// Characters come from SDL's text input, so that Shift and the keyboard
// layout are respected ("C" and "c" differ): a printable ASCII character
// gives its character code. Keys that type no character come from key-down
// events: Enter 13, Esc 27, Backspace 8, Tab 9, and the cursor, editing and
// function keys (and the keypad's with NumLock off) as 0 followed by their
// BIOS scan code.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace curedit::frontend {

// The key codes of a key-down event for key with the modifiers (SDL_Keymod
// bits) in force; none when the key types a character (its text input event
// gives it) or has no BIOS code. With NumLock off the keypad's keys give the
// codes of the cursor and editing keys printed on them.
std::vector<std::uint16_t> bios_codes_for_key(SDL_Keycode key, std::uint16_t modifiers = 0);

// True for Ctrl-C, which ends the editor as Esc does.
bool is_break_key(SDL_Keycode key, std::uint16_t modifiers);

// The key codes of the characters of a text input event (UTF-8): one per
// printable ASCII character; other characters have no code and are dropped.
std::vector<std::uint16_t> bios_codes_for_text(std::string_view utf8);

}  // namespace curedit::frontend
