/*
 * Links the printed precision of a number to its uncertainty: the count of decimals follows from
 * the uncertainty's leading digits, and a value is then written with that count.
 */
#include "nuclides/rounding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace nuclides {

std::string fixed_text(double value, int decimals) {
  // Without this, -0.04 at one decimal would print as "-0.0".
  if (std::round(value * std::pow(10.0, decimals)) == 0) value = 0;
  std::array<char, 400> text{};
  auto written = std::to_chars(text.data(), text.data() + text.size(), value,
                               std::chars_format::fixed, decimals);
  if (written.ec != std::errc()) {
    written = std::to_chars(text.data(), text.data() + text.size(), value);
  }
  return std::string(text.data(), written.ptr);
}

std::optional<int> rounded_decimals(double uncertainty) {
  // The negated comparison turns away NaN as well as zero and negatives.
  if (!(uncertainty > 0) || !std::isfinite(uncertainty)) return std::nullopt;
  int exponent = static_cast<int>(std::floor(std::log10(uncertainty)));
  double leading = uncertainty / std::pow(10.0, exponent);
  if (leading >= 10) {  // log10 rounded up to the next power of ten
    ++exponent;
    leading /= 10;
  } else if (leading < 1) {
    --exponent;
    leading *= 10;
  }
  const int digits = leading < 3 ? 2 : 1;
  // For 0.16, exponent -1 and two digits give 2 decimals; for 160 the result, -1, is raised to 0.
  return std::clamp(digits - 1 - exponent, 0, kMostDecimals);
}

}  // namespace nuclides
