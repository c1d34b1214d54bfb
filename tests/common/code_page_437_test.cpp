// The host's code page and UTF-8 both ways, and texts from files as
// messages show them.
#include "common/code_page_437.h"

#include <gtest/gtest.h>

#include "common/shown_text.h"

namespace companions {
namespace {

TEST(CodePage437Test, EveryPrintableByteComesBackFromItsCharacter) {
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    if (byte == 0x7F) continue;  // DEL, shown as the house sign, is no text
    const char32_t code_point = cp437_code_point(static_cast<unsigned char>(byte));
    EXPECT_EQ(cp437_byte(code_point), byte) << byte;
    std::string utf8;
    append_utf8(utf8, code_point);
    const Cp437Text text = to_cp437(utf8);
    EXPECT_TRUE(text.valid);
    EXPECT_EQ(text.bytes, std::string(1, static_cast<char>(byte))) << utf8;
  }
  EXPECT_EQ(cp437_byte(0x2302), std::nullopt);  // the house sign stands for DEL
  EXPECT_EQ(cp437_byte(0x263A), std::nullopt);  // the smiling face stands for 0x01
}

TEST(CodePage437Test, TextsWithCharactersItLacksOrThatAreNoUtf8) {
  const struct {
    std::string utf8;
    bool valid;
    std::string bytes;
    std::size_t missing;
    char32_t first_missing;
  } cases[] = {
      {"5 \xC2\xB5s \xC3\xA9", true, "5 \xE6s \x82", 0, 0},         // micro sign, e acute
      {"\xCE\xB1 \xCE\xB2 \xCE\xB3", true, "\xE0 ? ?", 2, 0x03B2},  // alpha; beta, gamma lacking
      {"\xE6\x97\xA5", true, "?", 1, 0x65E5},
      {"\xF0\x9F\x98\x80", true, "?", 1, 0x1F600},
      {"ab\xE9z", false, "ab?z", 0, 0},      // Latin-1, not UTF-8
      {"ab\xC3", false, "ab?", 0, 0},        // a cut character
      {"\xC0\xAF", false, "??", 0, 0},       // an overlong slash
      {"\xED\xA0\x80", false, "???", 0, 0},  // a surrogate
  };
  for (const auto& c : cases) {
    const Cp437Text text = to_cp437(c.utf8);
    EXPECT_EQ(text.valid, c.valid) << c.utf8;
    EXPECT_EQ(text.bytes, c.bytes) << c.utf8;
    EXPECT_EQ(text.missing, c.missing) << c.utf8;
    EXPECT_EQ(text.first_missing, c.first_missing) << c.utf8;
  }
  EXPECT_EQ(to_cp437("ab\xE9z").bad_at, 2u);
  EXPECT_EQ(code_point_name(0x3B2), "U+03B2");
  EXPECT_EQ(code_point_name(0x1F600), "U+1F600");
}

TEST(ShownTextTest, ControlCharactersSpelledOutAndLongTextsCutWithTheirSize) {
  EXPECT_EQ(shown_text("\x1B]0;title\x07"), "^[]0;title^G");
  EXPECT_EQ(shown_excerpt("short \x1B"), "short ^[");
  const std::string exact(kShownExcerptSize, 'x');
  EXPECT_EQ(shown_excerpt(exact), exact);
  EXPECT_EQ(shown_excerpt(exact + "y"),
            exact + "... (" + std::to_string(kShownExcerptSize + 1) + " bytes)");
  // The cut falls before a character that would not fit whole.
  const std::string micro = std::string(kShownExcerptSize - 1, 'x') + "\xC2\xB5" + "tail";
  EXPECT_EQ(shown_excerpt(micro), std::string(kShownExcerptSize - 1, 'x') + "... (" +
                                      std::to_string(micro.size()) + " bytes)");
  const std::string huge(50u << 20, '\x1B');
  const std::string shown = shown_excerpt(huge);
  EXPECT_LT(shown.size(), 3 * kShownExcerptSize);
  EXPECT_TRUE(shown.ends_with("... (52428800 bytes)")) << shown;
  EXPECT_EQ(shown.find('\x1B'), std::string::npos);
}

}  // namespace
}  // namespace companions
