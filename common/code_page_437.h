// Code page 437, the host's text: bytes 0-127 are ASCII, bytes 128-255 the
// letters, Greek, symbols and box drawing of that code page (0xE6 is the
// micro sign, 0xF8 the degree sign). Texts of this system are UTF-8; here
// are the two ways between them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace companions {

// The Unicode code point of byte in code page 437. Control bytes (0-31)
// give themselves; 127 is the house sign U+2302 the code page shows there.
char32_t cp437_code_point(unsigned char byte);

// The byte of code page 437 that shows code point, or none where the code
// page lacks it. The control characters (U+0000 to U+001F, U+007F) give
// themselves; the glyphs the code page shows in place of control bytes
// (U+263A, U+2302, ...) give none.
std::optional<unsigned char> cp437_byte(char32_t code_point);

// Appends the UTF-8 of code point to out.
void append_utf8(std::string& out, char32_t code_point);

// The code point of the well-formed UTF-8 sequence at the start of bytes
// and its length (1 to 4), or none where bytes do not start with one (a
// stray byte, an overlong form, a surrogate, a cut sequence).
struct Utf8Char {
  char32_t code_point = 0;
  std::size_t size = 0;
};
std::optional<Utf8Char> next_utf8(std::string_view bytes);

// A UTF-8 text in code page 437: every character the code page has as its
// byte, every other one as '?', counted in missing with the first of them
// in first_missing. valid is false where utf8 is not UTF-8: bad_at is then
// the offset of its first byte that is not, and each such byte is a '?'.
struct Cp437Text {
  std::string bytes;
  bool valid = true;
  std::size_t bad_at = 0;
  std::size_t missing = 0;
  char32_t first_missing = 0;
};
Cp437Text to_cp437(std::string_view utf8);

// "U+03B2", as a message names a character.
std::string code_point_name(char32_t code_point);

}  // namespace companions
