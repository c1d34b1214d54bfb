// The indexing job: one checking pass over a personal file that stops at the
// first line breaking a rule (personal_rules.h) and, when the whole file
// passes, gives the index of it.
//
// The positions of the index are gathered in the same pass: a line's start
// is known when it is read, so the index is the one a second pass would have
// made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "formats/index_file.h"
#include "okapix/index/scan_file.h"
#include "okapix/read/source.h"

namespace okapix {

// Why a personal file gives no index: the line where the scan stopped and
// the message line that says why (a broken rule, a read error, a file that
// changed while it was read, a position past what POS holds, no entry).
struct ScanError {
  std::int64_t line = 0;
  std::string message;
};

// Scans the personal file from its start; input_name is its DOS path, for
// the messages. The index file's TYPE field says whether the entries are
// sorted by A.
std::variant<formats::IndexFile, ScanError> index_personal_file(Source& input,
                                                                std::string_view input_name,
                                                                const ScanPlan& plan);

}  // namespace okapix
