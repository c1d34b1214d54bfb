#include "okapix/index/scan_reads.h"

#include <algorithm>
#include <cstring>

#include "formats/index_file.h"
#include "okapix/read/line_walk.h"
#include "okapix/text/read_rule.h"

namespace okapix {
namespace {

// The lines that hold "$", met by the walk. A line in the usual form of an
// entry header line is noted here; any other is checked by every rule, and
// one that breaks a rule or hides bytes behind a zero byte ends the walk,
// for the reads one by one to take from there.
class DollarLines final : public StopLines {
 public:
  DollarLines(std::string_view reads, std::int64_t offset, ScanSummary& summary)
      : reads_(reads), offset_(offset), summary_(summary) {}

  bool take(const char* start) override {
    // The walk hands on whole lines of at most kMaxOtherLine bytes without
    // zero byte: the usual entry is told from its first bytes, and only
    // another line is measured.
    auto available = static_cast<std::size_t>(reads_.data() + reads_.size() - start);
    int a = usual_entry(std::string_view(start, std::min(available, kMaxOtherLine)));
    if (a == 0) {
      std::size_t size = read_size(start, available, kMaxRead);
      if (std::memchr(start, '\0', size) != nullptr) return false;
      ReadCheck check = check_read(std::string_view(start, size));
      if (check.broken != RuleBreak::kNone) return false;
      a = check.a;
    }
    if (a != 0) summary_.note_entry(a, offset_ + (start - reads_.data()));
    return true;
  }

 private:
  std::string_view reads_;
  std::int64_t offset_;
  ScanSummary& summary_;
};

}  // namespace

ScanSummary scan_reads_one_by_one(std::string_view reads, std::int64_t offset) {
  ScanSummary summary;
  std::size_t at = 0;
  while (at < reads.size()) {
    const char* read = reads.data() + at;
    ReadExtent extent = measure_read(read, std::min(reads.size() - at, kMaxRead));
    ++summary.reads;
    summary.checksum += formats::cheksum_of(read, extent.visible);
    ReadCheck check = check_read(std::string_view(read, extent.visible));
    if (check.broken != RuleBreak::kNone) {
      summary.fault = ScanFault::kRule;
      summary.rule = check.broken;
      summary.broken_read.assign(read, extent.size);
      return summary;
    }
    if (check.a != 0) summary.note_entry(check.a, offset + static_cast<std::int64_t>(at));
    at += extent.size;
  }
  return summary;
}

ScanSummary scan_reads(std::string_view reads, std::int64_t offset) {
  ScanSummary summary;
  DollarLines dollar_lines(reads, offset, summary);
  const char* begin = reads.data();
  LineWalk walk = walk_lines(begin, begin + reads.size(), kMaxOtherLine, '$', dollar_lines);
  summary.checksum = walk.signed_sum;
  summary.reads = walk.lines;
  if (!walk.finished) {
    auto done = static_cast<std::size_t>(walk.end - begin);
    merge_summary(summary, scan_reads_one_by_one(reads.substr(done),
                                                 offset + static_cast<std::int64_t>(done)));
  }
  return summary;
}

}  // namespace okapix
