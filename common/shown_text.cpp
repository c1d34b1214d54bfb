/*
 * Makes outside text fit to print by spelling out its control characters. The text is walked one
 * UTF-8 sequence at a time, so that bytes inside a valid character are not mistaken for controls.
 * Long text is cut first, on a character boundary, and then passed through the same conversion.
 */
#include "common/shown_text.h"

#include <optional>

#include "common/code_page_437.h"

namespace companions {
namespace {

bool is_c1(unsigned char c) { return c >= 0x80 && c <= 0x9F; }

void append_control(std::string& out, unsigned char c) {
  if (c >= 0x80) {
    out += "M-";
    c = static_cast<unsigned char>(c - 0x80);
  }
  out += '^';
  // Adding '@' (0x40) turns 0x1B into '['; 0x9B loses its top bit first and becomes "M-^[".
  out += c == 0x7F ? '?' : static_cast<char>(c + '@');
}

}  // namespace

std::string shown_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // Sees only the start of a sequence: the 0x82 within E2 82 AC is taken along with its lead
    // byte below.
    if (c < 0x20 || c == 0x7F || is_c1(c)) {
      append_control(out, c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      out += bytes[i++];
      continue;
    }
    const std::optional<Utf8Char> sequence = next_utf8(bytes.substr(i));
    const std::size_t length = sequence ? sequence->size : 0;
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

std::string shown_excerpt(std::string_view bytes) {
  if (bytes.size() <= kShownExcerptSize) return shown_text(bytes);
  std::size_t cut = 0;
  while (cut < kShownExcerptSize) {
    const std::optional<Utf8Char> c = next_utf8(bytes.substr(cut));
    const std::size_t size = c ? c->size : 1;
    // With 59 ASCII bytes before a two-byte character, the cut stays at 59.
    if (cut + size > kShownExcerptSize) break;
    cut += size;
  }
  // The limit counts input bytes, so spelled-out controls can make the result longer.
  return shown_text(bytes.substr(0, cut)) + "... (" + std::to_string(bytes.size()) + " bytes)";
}

}  // namespace companions
