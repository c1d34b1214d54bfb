#include "common/shown_text.h"

namespace companions {
namespace {

bool is_c1(unsigned char c) { return c >= 0x80 && c <= 0x9F; }

// The length of the well-formed UTF-8 sequence at the start of bytes (2 to
// 4), or 0 when there is none.
std::size_t utf8_sequence(std::string_view bytes) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong form
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  }
  return length;
}

void append_control(std::string& out, unsigned char c) {
  if (c >= 0x80) {
    out += "M-";
    c = static_cast<unsigned char>(c - 0x80);
  }
  out += '^';
  out += c == 0x7F ? '?' : static_cast<char>(c + '@');
}

}  // namespace

std::string shown_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x20 || c == 0x7F || is_c1(c)) {
      append_control(out, c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      out += bytes[i++];
      continue;
    }
    const std::size_t length = utf8_sequence(bytes.substr(i));
    if (length == 2 && c == 0xC2 && is_c1(static_cast<unsigned char>(bytes[i + 1]))) {
      out += "M-B";  // U+0080 to U+009F: a C1 control in UTF-8
      append_control(out, static_cast<unsigned char>(bytes[i + 1]));
      i += 2;
      continue;
    }
    // Text, or a byte of no sequence, which no terminal takes for a control.
    const std::size_t take = length != 0 ? length : 1;
    out.append(bytes.substr(i, take));
    i += take;
  }
  return out;
}

}  // namespace companions
