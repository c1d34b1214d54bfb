#include "okapix/index/personal_scanner.h"

#include "okapix/text/failure.h"
#include "okapix/text/messages.h"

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
      std::string message;
      if (summary.rule == RuleBreak::kLineTooLong) message = messages::kLineTooLong_no_lf;
      if (summary.rule == RuleBreak::kUnknownSymbol) message = messages::kUnknownSymbol_no_lf;
      message += messages::kErrorInLine;
      message += std::to_string(line);
      return ScanError{line, std::move(message)};
    }
    case ScanFault::kReadError:
      return ScanError{line,
                       io_failure_message(messages::kCannotRead, input_name, summary.error_number)};
    case ScanFault::kChanged:
      return ScanError{line, io_failure_message(messages::kCannotRead, input_name, 0) +
                                 std::string(messages::kChangedWhileRead)};
  }
  const std::int64_t lines = line + 1;  // the read that meets the end of the file
  // POS is a signed 32-bit field; the host reads it as such. The first entry
  // that it cannot address refuses the file.
  std::int64_t too_far = 0;
  for (std::int64_t offset : summary.first_offset) {
    if (offset > INT32_MAX && (too_far == 0 || offset < too_far)) too_far = offset;
  }
  if (too_far != 0) {
    return ScanError{lines, std::string(messages::kEntryTooFar_1) + std::string(input_name) +
                                std::string(messages::kEntryTooFar_2) + std::to_string(too_far) +
                                std::string(messages::kEntryTooFar_3)};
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
