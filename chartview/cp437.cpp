// Code page 437 to UTF-8; see cp437.h.
#include "chartview/cp437.h"

#include <array>

namespace viewer {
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

constexpr char32_t kReplacement = 0xFFFD;

// Appends text to out as UTF-8: a byte that escape() gives a text for as that
// text, a control byte as U+FFFD, the others as their characters.
template <typename Escape>
void append_escaped(std::string& out, std::string_view text, TextBytes bytes, Escape escape) {
  for (char c : text) {
    if (std::string_view escaped = escape(c); !escaped.empty()) {
      out += escaped;
      continue;
    }
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && bytes == TextBytes::kUtf8) {
      out += c;
    } else {
      append_utf8(out, byte < 0x20 ? kReplacement : cp437_code_point(byte));
    }
  }
}

}  // namespace

char32_t cp437_code_point(unsigned char byte) {
  if (byte >= 0x80) return kHighHalf[byte - 0x80];
  if (byte == 0x7F) return 0x2302;
  return byte;
}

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

std::string xml_escaped(std::string_view text, TextBytes bytes) {
  std::string out;
  out.reserve(text.size());
  append_escaped(out, text, bytes, [](char c) -> std::string_view {
    switch (c) {
      case '&':
        return "&amp;";
      case '<':
        return "&lt;";
      case '>':
        return "&gt;";
      case '"':
        return "&quot;";
      case '\'':
        return "&#39;";
      default:
        return {};
    }
  });
  return out;
}

std::string json_string(std::string_view text, TextBytes bytes) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  append_escaped(out, text, bytes, [](char c) -> std::string_view {
    switch (c) {
      case '"':
        return "\\\"";
      case '\\':
        return "\\\\";
      case '<':
        return "\\u003c";
      case '\t':
        return "\\t";
      case '\n':
        return "\\n";
      default:
        return {};
    }
  });
  out += '"';
  return out;
}

}  // namespace viewer
