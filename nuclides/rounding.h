// Numbers as the evaluation prints them: an uncertainty rounded to two
// significant digits when the first is 1 or 2, else to one, and its value
// to the same decimal place ("8790.356" and "0.005", "7367.8" and "1.6",
// "6.0" and "1.0"), never to a place coarser than the unit.
#pragma once

#include <optional>
#include <string>

namespace nuclides {

// The most decimals a text takes, however small the uncertainty.
inline constexpr int kMostDecimals = 9;

// The decimal places of a value of that uncertainty, from 0 to
// kMostDecimals; nullopt for an uncertainty of 0, or one not finite.
std::optional<int> rounded_decimals(double uncertainty);

// The value with that many decimals ("6.0", "28670"); a value that rounds
// to zero is written without a sign.
std::string fixed_text(double value, int decimals);

}  // namespace nuclides
