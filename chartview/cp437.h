// The host's texts are DOS text in code page 437: bytes 0-127 are ASCII,
// bytes 128-255 the letters, Greek, symbols and box drawing of that code
// page (0xE6 is the micro sign, 0xF8 the degree sign). Here they become
// UTF-8 for the SVG, the page and its data (common/code_page_437.h),
// escaped as each needs.
#pragma once

#include <string>
#include <string_view>

namespace viewer {

// What the bytes of a text are: the host's texts are code page 437; texts
// of this system (names given on the command line, texts the program makes)
// are UTF-8 already.
enum class TextBytes { kCp437, kUtf8 };

// text as XML character data or attribute value: markup characters as
// references, bytes 128-255 as their characters (as they are for UTF-8),
// control characters (which XML does not take) as U+FFFD.
std::string xml_escaped(std::string_view text, TextBytes bytes = TextBytes::kCp437);

// text as a JSON string literal, quotes included, that can stand inside an
// HTML <script> element: "<" is written \u003c so that no "</script>" ends
// the element early. Tab and line feed are kept as \t and \n; carriage
// returns and other control bytes become U+FFFD.
std::string json_string(std::string_view text, TextBytes bytes = TextBytes::kCp437);

}  // namespace viewer
