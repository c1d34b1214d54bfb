// SDL keyboard events as PC BIOS key codes.
#include "curedit/frontend/bios_keys.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "curedit/frontend/video_driver.h"

namespace {

using Codes = std::vector<std::uint16_t>;
using curedit::frontend::bios_codes_for_key;
using curedit::frontend::bios_codes_for_text;
using curedit::frontend::is_break_key;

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

// With NumLock off the keypad gives the codes of the keys printed on it;
// with NumLock on it types digits, which come as text, so its key-down
// events give nothing (else every digit would count twice).
TEST(BiosKeysTest, TheKeypadFollowsNumLock) {
  const std::pair<SDL_Keycode, Codes> cases[] =
      {
          {SDLK_KP_8, {0, 72}},      {SDLK_KP_2, {0, 80}}, {SDLK_KP_4, {0, 75}},
          {SDLK_KP_6, {0, 77}},      {SDLK_KP_7, {0, 71}}, {SDLK_KP_1, {0, 79}},
          {SDLK_KP_9, {0, 73}},      {SDLK_KP_3, {0, 81}}, {SDLK_KP_0, {0, 82}},
          {SDLK_KP_PERIOD, {0, 83}}, {SDLK_KP_5, {}},  // no key of its own is printed on it
      };
  for (const auto& [key, codes] : cases) {
    EXPECT_EQ(bios_codes_for_key(key, KMOD_NONE), codes) << SDL_GetKeyName(key);
    EXPECT_EQ(bios_codes_for_key(key, KMOD_SHIFT), codes) << SDL_GetKeyName(key) << " with Shift";
    EXPECT_EQ(bios_codes_for_key(key, KMOD_NUM), Codes{}) << SDL_GetKeyName(key) << " NumLock";
  }
  // Keys off the keypad do not care about NumLock.
  EXPECT_EQ(bios_codes_for_key(SDLK_UP, KMOD_NUM), (Codes{0, 72}));
  EXPECT_EQ(bios_codes_for_key(SDLK_KP_ENTER, KMOD_NUM), Codes{13});
}

TEST(BiosKeysTest, CtrlCIsTheBreakKey) {
  EXPECT_TRUE(is_break_key(SDLK_c, KMOD_LCTRL));
  EXPECT_TRUE(is_break_key(SDLK_c, KMOD_RCTRL | KMOD_NUM));
  EXPECT_FALSE(is_break_key(SDLK_c, KMOD_NONE));
  EXPECT_FALSE(is_break_key(SDLK_c, KMOD_SHIFT));
  EXPECT_FALSE(is_break_key(SDLK_x, KMOD_LCTRL));
}

TEST(VideoDriverTest, InvisibleDriversCountOnlyWhenNamed) {
  struct Case {
    const char* driver;
    const char* requested;  // SDL_VIDEODRIVER
    bool shows;
  };
  const Case cases[] = {
      {"x11", nullptr, true},
      {"wayland", nullptr, true},
      {"KMSDRM", "kmsdrm", true},
      {"offscreen", nullptr, false},
      {"dummy", nullptr, false},
      {"offscreen", "offscreen", true},
      {"offscreen", "OFFSCREEN", true},
      {"dummy", "x11,dummy", true},
      {"offscreen", "x11,dummy", false},
      {"offscreen", "offscreenx", false},
      {"offscreen", "", false},
      {nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(curedit::frontend::shows_a_window(c.driver, c.requested), c.shows)
        << (c.driver ? c.driver : "(none)") << " requested " << (c.requested ? c.requested : "-");
  }
}

}  // namespace
