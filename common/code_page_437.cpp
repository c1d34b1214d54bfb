// Code page 437 to Unicode and back; see code_page_437.h.
#include "common/code_page_437.h"

#include <array>
#include <cstdio>

namespace companions {
namespace {

// Bytes 128-255 of code page 437.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

}  // namespace

char32_t cp437_code_point(unsigned char byte) {
  // The table starts at byte 0x80, so 0xE6 reads entry 102, U+00B5.
  if (byte >= 0x80) return kHighHalf[byte - 0x80];
  if (byte == 0x7F) return 0x2302;
  return byte;
}

// Not an exact inverse of cp437_code_point: byte 0x7F gives U+2302 there, but U+2302 is not in the
// table and finds no byte here, while U+007F passes straight through as ASCII.
std::optional<unsigned char> cp437_byte(char32_t code_point) {
  if (code_point < 0x80) return static_cast<unsigned char>(code_point);
  for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
    if (kHighHalf[i] == code_point) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

// The lead byte carries the top bits and the sequence length, each later byte six more bits under
// 0x80. U+03B2 takes two bytes: 0xC0 | 0x0E is CE, 0x80 | 0x32 is B2.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::optional<Utf8Char> next_utf8(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return Utf8Char{lead, 1};
  std::size_t size = 0;
  // These bounds hold for the second byte only. Some lead bytes narrow them, which rules out bad
  // code points before any are assembled.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  char32_t code_point = 0;
  // C0 and C1 are left out because they could only encode values below 0x80, which have a one-byte
  // form.
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    code_point = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong form
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    code_point = lead & 0x07;
    // A second byte below 0x90 would give a value under U+10000, which fits in three bytes.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return std::nullopt;
  }
  // The size test must come first: it keeps at(1) and the loop below inside bytes when the
  // sequence is cut short.
  if (bytes.size() < size || at(1) < low || at(1) > high) return std::nullopt;
  for (std::size_t i = 1; i < size; ++i) {
    if (at(i) < 0x80 || at(i) > 0xBF) return std::nullopt;
    // Each byte shifts in six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
    code_point = (code_point << 6) | (at(i) & 0x3F);
  }
  return Utf8Char{code_point, size};
}

Cp437Text to_cp437(std::string_view utf8) {
  Cp437Text text;
  // Each step of the loop adds one byte and consumes at least one, so the result never outgrows
  // this.
  text.bytes.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    std::optional<Utf8Char> c = next_utf8(utf8.substr(i));
    if (!c) {
      // Tested before valid is cleared, so that only the first bad offset is kept.
      if (text.valid) text.bad_at = i;
      text.valid = false;
      text.bytes += '?';
      // Moving on by a single byte lets decoding pick up again at the next good character; a cut
      // sequence E2 82 becomes two '?'.
      ++i;
      continue;
    }
    std::optional<unsigned char> byte = cp437_byte(c->code_point);
    if (!byte) {
      // A missing character is still valid UTF-8, so valid stays as it is and the whole sequence
      // is skipped below.
      if (text.missing++ == 0) text.first_missing = c->code_point;
      byte = '?';
    }
    text.bytes += static_cast<char>(*byte);
    i += c->size;
  }
  return text;
}

std::string code_point_name(char32_t code_point) {
  char name[16];
  // Four digits are a minimum: U+1F600 prints five. Even eight digits with "U+" and the terminator
  // need 11 bytes, within the 16.
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

}  // namespace companions
