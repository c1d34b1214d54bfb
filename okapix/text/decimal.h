// The standard text-to-integer rule, as both jobs of OKAPIX read numbers
// from text: leading white space (blank, tab, CR, LF, VT, FF) skipped, an
// optional sign, then decimal digits up to the first byte that is not one;
// no digits give 0. The text ends where the view ends.
#pragma once

#include <string_view>

namespace okapix {

// Values beyond +-kDecimalCeiling saturate there, so that no number in a
// line, however long, wraps into a valid mass number or field.
inline constexpr int kDecimalCeiling = 100000;

inline int read_decimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value >= kDecimalCeiling) value = kDecimalCeiling;
  }
  return negative ? -value : value;
}

}  // namespace okapix
