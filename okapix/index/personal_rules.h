// The rules that every read of a personal file is held to.
//
// A personal file is free ASCII text; every nuclide's entry begins with a
// header line holding the marker "$(" followed by the mass number A and the
// element symbol, e.g. "$(12 C)". Each read of a line (at most kMaxRead
// bytes, see okapix/text/read_rule.h) is held to these rules, over its bytes before any
// zero byte:
//  - a line holding "$(" or "$T(" must hold ")" somewhere;
//  - a line beginning with "$T(" is at most 70 bytes long, any other at
//    most 92 (line-end bytes included);
//  - an entry header line must hold one of the element patterns (a substring
//    test over the lower-cased line) and an A from 1 to 299.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "formats/index_file.h"

namespace okapix {

inline constexpr std::size_t kMaxRead = formats::kPersonalFileRead;
inline constexpr std::size_t kMaxTextLine = 70;   // a line beginning with "$T("
inline constexpr std::size_t kMaxOtherLine = 92;  // every other line

// The 122 element patterns, lower case, searched in this order.
extern const std::array<std::string_view, 122> kElementPatternTable;

// True when one of the element patterns occurs in the lower-cased line.
bool names_known_element(std::string_view line);

// Which rule a read breaks.
enum class RuleBreak { kNone, kNoMessage, kLineTooLong, kUnknownSymbol };

struct ReadCheck {
  RuleBreak broken = RuleBreak::kNone;
  int a = 0;  // A of an entry header line that passes, else 0
};

// Holds the visible bytes of a read to every rule.
ReadCheck check_read(std::string_view line);

// The A of a line in the usual form of an entry header line, "$(" at its
// start, the digits of A, a blank and a known symbol closed by ")", such as
// "$(12 C) Carbon-12", when it passes every rule; 0 for any other line, which
// then needs check_read(). A quick test for the walk's "$" lines: where the
// line is known to be at most kMaxOtherLine bytes long, line may run on past
// its line feed into the lines after it, up to kMaxOtherLine bytes, with the
// same result.
int usual_entry(std::string_view line);

}  // namespace okapix
