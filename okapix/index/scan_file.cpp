#include "okapix/index/scan_file.h"

#include <string_view>
#include <vector>

#include "okapix/index/personal_rules.h"
#include "okapix/index/scan_reads.h"
#include "okapix/read/read_once.h"

namespace okapix {
namespace {

// The scan of each piece of the file, on the threads that read it: its runs
// scanned and merged, up to the first that breaks a rule.
class ScanWork final : public PieceWork {
 public:
  explicit ScanWork(bool one_by_one) : one_by_one_(one_by_one) {}

  void begin(std::size_t pieces) override { summaries_.resize(pieces); }

  bool take(std::size_t piece, RunStream& runs) override {
    ScanSummary& summary = summaries_[piece];
    ReadRun run;
    while (summary.fault == ScanFault::kNone && runs.next_run(run)) {
      const std::string_view reads(run.data, run.size);
      merge_summary(summary, one_by_one_ ? scan_reads_one_by_one(reads, run.offset)
                                         : scan_reads(reads, run.offset));
    }
    return summary.fault == ScanFault::kNone;
  }

  // The summary of the file: of the pieces that count, merged in file
  // order, and of how the reading ended.
  ScanSummary summary(const ReadResult& read) const {
    ScanSummary summary;
    for (std::size_t k = 0; k < read.pieces; ++k) merge_summary(summary, summaries_[k]);
    if (read.end == ReadEnd::kFailed) {
      summary.fault = ScanFault::kReadError;
      summary.error_number = read.error_number;
    } else if (read.end == ReadEnd::kChanged) {
      summary.fault = ScanFault::kChanged;
    }
    return summary;
  }

 private:
  bool one_by_one_;
  std::vector<ScanSummary> summaries_;
};

}  // namespace

ScanSummary scan_file(Source& source, const ScanPlan& plan) {
  ScanWork work(plan.one_by_one);
  return work.summary(read_once(source, kMaxRead, plan.reading, work));
}

}  // namespace okapix
