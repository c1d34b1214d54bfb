// The host's texts escaped for XML and JSON; see cp437.h.
#include "chartview/cp437.h"

#include "common/code_page_437.h"

namespace viewer {
namespace {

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
      companions::append_utf8(out, byte < 0x20 ? kReplacement : companions::cp437_code_point(byte));
    }
  }
}

}  // namespace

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
