#include "okapix/index/rule_hint.h"

#include <array>

#include "common/fill.h"
#include "formats/index_file.h"
#include "okapix/index/personal_rules.h"
#include "okapix/messages/messages.h"
#include "okapix/text/decimal.h"

namespace okapix {
namespace {

using companions::fill;

// The elements after meitnerium, the last of the element patterns, with
// their symbols as NUBASE2020 gives them.
struct LaterElement {
  std::string_view symbol;  // lower case
  int z;
};
constexpr std::array<LaterElement, 9> kLaterElements = {{
    {"ds", 110},
    {"rg", 111},
    {"cn", 112},
    {"nh", 113},
    {"fl", 114},
    {"mc", 115},
    {"lv", 116},
    {"ts", 117},
    {"og", 118},
}};

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Z of the element whose symbol is lower (lower case) among the element
// patterns, which come in order of Z, one pattern closed by ")" an element;
// 0 for none.
int patterned_element(std::string_view lower) {
  int z = 0;
  for (std::string_view pattern : kElementPatternTable) {
    if (!pattern.ends_with(')')) continue;
    ++z;
    pattern.remove_suffix(1);
    if (pattern.starts_with(' ')) pattern.remove_prefix(1);
    if (pattern == lower) return z;
  }
  return 0;
}

// The parts of an entry's header line as OKAPIX reads it, from its first
// "$(": the mass number as written (sign and digits) and the letters that
// follow it after blanks, the symbol as written.
struct HeaderParts {
  std::string_view number;
  std::string_view symbol;
  bool has_digits = false;
};

HeaderParts header_parts(std::string_view after_marker) {
  HeaderParts parts;
  std::size_t i = 0;
  while (i < after_marker.size() && is_space(after_marker[i])) ++i;
  const std::size_t number_start = i;
  if (i < after_marker.size() && (after_marker[i] == '+' || after_marker[i] == '-')) ++i;
  const std::size_t digits_start = i;
  while (i < after_marker.size() && is_digit(after_marker[i])) ++i;
  parts.has_digits = i > digits_start;
  parts.number = after_marker.substr(number_start, i - number_start);
  while (i < after_marker.size() && after_marker[i] == ' ') ++i;
  const std::size_t symbol_start = i;
  while (i < after_marker.size() && is_letter(after_marker[i])) ++i;
  parts.symbol = after_marker.substr(symbol_start, i - symbol_start);
  return parts;
}

std::string symbol_hint(const HeaderParts& parts, std::int64_t line, std::string_view file) {
  if (parts.symbol.empty()) return fill(messages::kWhyNoSymbol, {{"line", line}, {"file", file}});
  const std::string lower = lower_case(parts.symbol);
  std::string_view message = messages::kWhyNotASymbol;
  int z = patterned_element(lower);
  if (lower == "lr") {
    message = messages::kWhyLawrencium;
  } else if (z != 0) {
    message = messages::kWhySymbolForm;
  }
  for (const LaterElement& element : kLaterElements) {
    if (element.symbol == lower) {
      message = messages::kWhyPastMeitnerium;
      z = element.z;
    }
  }
  return fill(message, {{"line", line}, {"file", file}, {"symbol", parts.symbol}, {"z", z}});
}

std::string mass_number_hint(const HeaderParts& parts, std::int64_t line, std::string_view file) {
  if (!parts.has_digits) {
    return fill(messages::kWhyNoMassNumber, {{"line", line}, {"file", file}});
  }
  if (read_decimal(parts.number) < 1) {
    return fill(messages::kWhyMassNumberBelowOne,
                {{"line", line}, {"file", file}, {"number", parts.number}});
  }
  return fill(messages::kWhyMassNumberPastIndex, {{"line", line},
                                                  {"file", file},
                                                  {"number", parts.number},
                                                  {"most", formats::kLastEntryMassNumber}});
}

std::string length_hint(std::string_view read, std::int64_t line, std::string_view file) {
  // The length of the line is that of the read, bytes behind a zero byte
  // included, unless the read stopped at its limit before a line end.
  const bool cut = read.size() == kMaxRead && !read.ends_with('\n');
  constexpr std::size_t kLineEnd = 2;  // CR LF
  return fill(cut ? messages::kWhyLineFarTooLong : messages::kWhyLineTooLong,
              {{"line", line},
               {"file", file},
               {"length", read.size()},
               {"text_most", kMaxTextLine},
               {"most", kMaxOtherLine},
               {"text_visible", kMaxTextLine - kLineEnd},
               {"visible", kMaxOtherLine - kLineEnd}});
}

}  // namespace

std::string rule_hint(std::string_view read, std::int64_t line, std::string_view file) {
  const std::string_view visible = read.substr(0, read.find('\0'));
  const std::size_t marker = visible.find("$(");
  const RuleBreak broken = check_read(visible).broken;
  if (broken != RuleBreak::kLineTooLong && visible.size() < read.size() &&
      check_read(read).broken != broken) {
    // The bytes behind the zero byte would have made it another line.
    return fill(messages::kWhyZeroByte,
                {{"line", line}, {"file", file}, {"at", visible.size() + 1}});
  }
  switch (broken) {
    case RuleBreak::kLineTooLong:
      return length_hint(read, line, file);
    case RuleBreak::kUnknownSymbol:
      return symbol_hint(header_parts(visible.substr(marker + 2)), line, file);
    case RuleBreak::kNoMessage:
      if (visible.find(')') == std::string_view::npos) {
        return fill(messages::kWhyNoParenthesis,
                    {{"line", line},
                     {"file", file},
                     {"marker", marker != std::string_view::npos ? "$(" : "$T("}});
      }
      return mass_number_hint(header_parts(visible.substr(marker + 2)), line, file);
    case RuleBreak::kNone:
      break;
  }
  return {};
}

}  // namespace okapix
