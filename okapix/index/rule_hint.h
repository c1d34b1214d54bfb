// Why a read of a personal file breaks a rule (personal_rules.h), in words:
// the line that follows the DOS program's "ERREUR IN LINE n", which names
// the line alone. It is worked out once, after the scan has stopped at the
// read, from the read's bytes; the scan itself only tells which rule broke.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace okapix {

// The hint line for read, the read that broke a rule, its line end and any
// bytes behind a zero byte included; line is its number and file the
// personal file's DOS path as messages show it. REQUIRES: read breaks a
// rule (check_read() of its visible bytes says so).
std::string rule_hint(std::string_view read, std::int64_t line, std::string_view file);

}  // namespace okapix
