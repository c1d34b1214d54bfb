// The chart source ("personal\\" + name + ".cmp") line by line, as OKAPIX
// reads it and okapix-make-chart writes it: text whose lines end in LF (CR
// LF as written), read one line at a time.
//
// A read takes the bytes up to and including the next LF, but at most
// kMaxSourceRead of them: the rest of a longer line comes back as a read of
// its own. A zero byte ends what the compiler sees of a read. Comment lines
// (first byte '*') and short lines (kMaxShortRead bytes or fewer, line end
// included, so every empty line) are skipped wherever they stand; the other
// lines are the accepted ones, which begin with a fixed block of 25:
//
//   LINES   ROLE               HOW IT IS READ
//   1-6     header lines       first byte '-'; the text after it, up to the
//                              first CR, 25 bytes at most, is a header field
//   7       title line         its first 14 bytes
//   8-16    colour lines       the k-th (k = 1-9) holds the digit k and a
//                              colour name (formats/colour_names.h)
//   17-25   legend text lines  the k-th holds the digit k; its bytes from
//                              column 2 on, 14 at most, are the legend text
//   26-     data lines         the columns below
//
// Data line (columns counted from 0):
//
//   COLUMNS  FIELD
//   0-2      A, a decimal number
//   4-6      Z, a decimal number
//   8        state, a digit (0 or 1 are charted)
//   10       colour digit, the legend entry 1-9
//   12-25    text, 14 bytes at most (kNuclideTextMax in chart_file.h)
#pragma once

#include <cstddef>
#include <string_view>

namespace formats {

inline constexpr std::size_t kMaxSourceRead = 198;
inline constexpr char kCommentByte = '*';
inline constexpr std::size_t kMaxShortRead = 2;
inline constexpr char kHeaderLineByte = '-';
inline constexpr std::size_t kLegendTextColumn = 2;
inline constexpr std::size_t kDataTextColumn = 12;

// Whether a read (its visible bytes, line end included) is a line that the
// compiler's passes see: neither a comment line nor a short one.
constexpr bool is_accepted_read(std::string_view read) {
  return read.size() > kMaxShortRead && read[0] != kCommentByte;
}

}  // namespace formats
