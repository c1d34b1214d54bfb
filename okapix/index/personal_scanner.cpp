#include "okapix/index/personal_scanner.h"

#include <cstdint>
#include <string>

#include "formats/index_file.h"
#include "okapix/messages.h"

namespace okapix {
namespace {

[[noreturn]] void fail_to_write(Run& run, int error_number) {
  run.print_and_end(io_failure_message(messages::kCannotWrite, run.work_buffer, error_number));
}

}  // namespace

void scan_personal_file(Run& run, const ScanPlan& plan) {
  run.print_line(messages::kScanningFile);
  ScanSummary summary = scan_file(run.input_file, plan);
  run.line_counter = summary.reads;
  switch (summary.fault) {
    case ScanFault::kNone:
      break;
    case ScanFault::kRule:
      if (summary.rule == RuleBreak::kLineTooLong) run.print(messages::kLineTooLong_no_lf);
      if (summary.rule == RuleBreak::kUnknownSymbol) run.print(messages::kUnknownSymbol_no_lf);
      run.print_and_end(std::string(messages::kErrorInLine) + std::to_string(run.line_counter));
    case ScanFault::kReadError:
      run.print_and_end(
          io_failure_message(messages::kCannotRead, run.input_file_name, summary.error_number));
    case ScanFault::kChanged:
      run.print_and_end(io_failure_message(messages::kCannotRead, run.input_file_name, 0) +
                        std::string(messages::kChangedWhileRead));
  }
  ++run.line_counter;  // the read that meets the end of the file
  // POS is a signed 32-bit field; the host reads it as such. The first entry
  // that it cannot address refuses the file.
  std::int64_t too_far = 0;
  for (std::int64_t offset : summary.first_offset) {
    if (offset > INT32_MAX && (too_far == 0 || offset < too_far)) too_far = offset;
  }
  if (too_far != 0) {
    run.print_and_end(std::string(messages::kEntryTooFar_1) + run.input_file_name +
                      std::string(messages::kEntryTooFar_2) + std::to_string(too_far) +
                      std::string(messages::kEntryTooFar_3));
  }
  if (summary.first_a == 0) run.print_and_end(std::string(messages::kNoInterestingData));
  if (!summary.sorted) {
    run.print_line(messages::kNotSorted);
    run.print_line(messages::kSortedFaster);
  }

  formats::IndexFile index;
  index.sorted = summary.sorted;
  index.lignes = static_cast<std::uint16_t>(run.line_counter & 0xFFFF);
  index.cheksum = static_cast<std::int32_t>(summary.checksum);
  for (std::size_t i = 0; i < index.pos.size(); ++i) {
    index.pos[i] = static_cast<std::int32_t>(summary.first_offset[i]);
  }

  if (int error_number = create_output_beside_input(run, run.work_buffer); error_number != 0) {
    fail_to_write(run, error_number);
  }
  run.print_line(messages::kCreatingFat);
  std::string bytes = formats::encode_index_file(index);
  if (!run.output_file.file().write(bytes)) fail_to_write(run, run.output_file.file().error());
}

}  // namespace okapix
