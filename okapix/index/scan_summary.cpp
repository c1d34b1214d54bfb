/*
 * Folds piece summaries into a running one; calls must go in file order, and a fault freezes the
 * total.
 */
#include "okapix/index/scan_summary.h"

namespace okapix {

void merge_summary(ScanSummary& into, const ScanSummary& next) {
  if (into.fault != ScanFault::kNone) return;  // the file ended there
  into.reads += next.reads;
  into.checksum += next.checksum;
  if (next.first_a != 0) {
    // Compared before last_a moves on: 60 followed by 59 clears sorted though both pieces are
    // sorted; an equal A passes.
    if (next.first_a < into.last_a) into.sorted = false;
    if (into.first_a == 0) into.first_a = next.first_a;
    into.last_a = next.last_a;
  }
  into.sorted = into.sorted && next.sorted;
  for (std::size_t i = 0; i < into.first_offset.size(); ++i) {
    if (into.first_offset[i] < 0) into.first_offset[i] = next.first_offset[i];
  }
  into.fault = next.fault;
  into.rule = next.rule;
  if (next.fault == ScanFault::kRule) into.broken_read = next.broken_read;
  into.error_number = next.error_number;
}

}  // namespace okapix
