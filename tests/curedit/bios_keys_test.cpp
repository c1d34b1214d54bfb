// SDL keyboard events as PC BIOS key codes.
#include "curedit/frontend/bios_keys.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Codes = std::vector<std::uint16_t>;
using curedit::frontend::bios_codes_for_key;
using curedit::frontend::bios_codes_for_text;

TEST(BiosKeysTest, KeysThatTypeNoCharacter) {
  const std::pair<SDL_Keycode, Codes> cases[] = {
      {SDLK_RETURN, {13}},
      {SDLK_KP_ENTER, {13}},
      {SDLK_ESCAPE, {27}},
      {SDLK_BACKSPACE, {8}},
      {SDLK_TAB, {9}},
      {SDLK_UP, {0, 72}},
      {SDLK_DOWN, {0, 80}},
      {SDLK_LEFT, {0, 75}},
      {SDLK_RIGHT, {0, 77}},
      {SDLK_HOME, {0, 71}},
      {SDLK_END, {0, 79}},
      {SDLK_PAGEUP, {0, 73}},
      {SDLK_PAGEDOWN, {0, 81}},
      {SDLK_INSERT, {0, 82}},
      {SDLK_DELETE, {0, 83}},
      {SDLK_F1, {0, 59}},
      {SDLK_F10, {0, 68}},
      {SDLK_F11, {0, 133}},
      {SDLK_F12, {0, 134}},
      // Characters come from text input, modifiers give nothing.
      {SDLK_SPACE, {}},
      {SDLK_c, {}},
      {SDLK_5, {}},
      {SDLK_LSHIFT, {}},
      {SDLK_CAPSLOCK, {}},
  };
  for (const auto& [key, codes] : cases) {
    EXPECT_EQ(bios_codes_for_key(key), codes) << SDL_GetKeyName(key);
  }
}

TEST(BiosKeysTest, TypedCharactersGiveTheirCodesAsTyped) {
  const std::pair<const char*, Codes> cases[] = {
      {"c", {99}},
      {"C", {67}},
      {" ", {32}},
      {"H", {72}},
      {"0", {48}},
      {"5", {53}},
      {"~", {126}},
      {"ab", {97, 98}},
      // Characters beyond ASCII have no BIOS code here.
      {"\xC3\xA9", {}},
      {"x\xE2\x82\xAC"
       "y",
       {120, 121}},
      {"", {}},
  };
  for (const auto& [text, codes] : cases) EXPECT_EQ(bios_codes_for_text(text), codes) << text;
}

}  // namespace
