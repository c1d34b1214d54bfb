// What a scan of some reads of a personal file found, in a form that adds
// up: the summaries of the pieces of a file, merged in file order, are the
// summary of the whole file. The checksum and the count of reads add; the
// first position of each A is the one of the earliest piece that has one;
// the file is sorted when every piece is and no piece's first A is below
// the last A before it; the first piece that ends in a fault ends the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "formats/index_file.h"
#include "okapix/index/personal_rules.h"

namespace okapix {

// How a scan ended short of its end.
enum class ScanFault {
  kNone,
  kRule,       // a read broke a rule (rule tells which)
  kReadError,  // reading failed (error_number)
  kChanged,    // the file changed while it was read
};

struct ScanSummary {
  ScanSummary() { first_offset.fill(formats::kNoEntry); }

  std::int64_t reads = 0;      // reads taken, the one that broke a rule included
  std::uint32_t checksum = 0;  // of the visible bytes, as signed 8-bit values, wrapping
  int first_a = 0;             // A of the first entry header line; 0 when none
  int last_a = 0;              // A of the last one; 0 when none
  bool sorted = true;          // no entry's A is below the one before it
  ScanFault fault = ScanFault::kNone;
  RuleBreak rule = RuleBreak::kNone;
  std::string broken_read;  // the bytes of the read that broke the rule, for its hint
  int error_number = 0;
  // first_offset[a - 1]: position in the file of the first entry header line
  // of mass number a (1 ... 300), or -1.
  std::array<std::int64_t, formats::kIndexSlotCount> first_offset;

  // Notes the entry header line of mass number a (1 ... 299) at offset.
  void note_entry(int a, std::int64_t offset) {
    if (a < last_a) sorted = false;
    if (first_a == 0) first_a = a;
    last_a = a;
    if (first_offset[a - 1] < 0) first_offset[a - 1] = offset;
  }
};

// Adds next, the summary of the bytes that follow those of into, to into.
void merge_summary(ScanSummary& into, const ScanSummary& next);

}  // namespace okapix
