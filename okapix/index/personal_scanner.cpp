#include "okapix/index/personal_scanner.h"

#include "common/fill.h"
#include "okapix/index/rule_hint.h"
#include "okapix/messages/messages.h"
#include "okapix/text/failure.h"

namespace okapix {

std::variant<formats::IndexFile, ScanError> index_personal_file(Source& input,
                                                                std::string_view input_name,
                                                                const ScanPlan& plan) {
  const ScanSummary summary = scan_file(input, plan);
  const std::int64_t line = summary.reads;
  switch (summary.fault) {
    case ScanFault::kNone:
      break;
    case ScanFault::kRule: {
      std::string_view message = messages::kErrorInLine;
      if (summary.rule == RuleBreak::kLineTooLong) message = messages::kLineTooLong;
      if (summary.rule == RuleBreak::kUnknownSymbol) message = messages::kUnknownSymbol;
      // The DOS program's line, then the one that says why.
      return ScanError{line, companions::fill(message, {{"line", line}}) + "\n" +
                                 rule_hint(summary.broken_read, line, input_name)};
    }
    case ScanFault::kReadError:
      return ScanError{line,
                       io_failure_message(messages::kCannotRead, input_name, summary.error_number)};
    case ScanFault::kChanged:
      return ScanError{line, io_failure_message(messages::kChangedWhileRead, input_name, 0)};
  }
  const std::int64_t lines = line + 1;  // the read that meets the end of the file
  // POS is a signed 32-bit field; the host reads it as such. The first entry
  // that it cannot address refuses the file.
  std::int64_t too_far = 0;
  for (std::int64_t offset : summary.first_offset) {
    if (offset > INT32_MAX && (too_far == 0 || offset < too_far)) too_far = offset;
  }
  if (too_far != 0) {
    return ScanError{lines, companions::fill(messages::kEntryTooFar,
                                             {{"file", input_name}, {"offset", too_far}})};
  }
  if (summary.first_a == 0) return ScanError{lines, std::string(messages::kNoInterestingData)};

  formats::IndexFile index;
  index.sorted = summary.sorted;
  index.lignes = static_cast<std::uint16_t>(lines & 0xFFFF);
  index.cheksum = static_cast<std::int32_t>(summary.checksum);
  for (std::size_t i = 0; i < index.pos.size(); ++i) {
    index.pos[i] = static_cast<std::int32_t>(summary.first_offset[i]);
  }
  return index;
}

}  // namespace okapix
