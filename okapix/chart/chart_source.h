// The chart source ("personal\\" + name + ".cmp"), an ASCII text read twice
// from its start (okapix/read/source_reader.h): the format test reads the
// fixed block and goes back to the start; the header pass reads the fixed
// block again, and the assignment pass goes on behind it to the end
// (compile_chart.h), through the source or in pieces over threads.
//
// The reader returns the accepted lines only: it skips comment lines (first
// byte '*') and short lines (2 bytes or fewer, line end included), wherever
// they stand. A read takes at most 198 bytes up to and including the next
// LF, so the rest of a longer line comes back as a line of its own; a zero
// byte ends what the passes see of a line. Every line read counts in the
// line number, the skipped ones too.
//
// The accepted lines begin with a fixed block of 25:
//
//   LINES   ROLE               FORMAT TEST
//   1-6     header lines       first byte '-'
//   7       title line         none
//   8-16    colour lines       the k-th (k = 1-9) holds the digit k
//   17-25   legend text lines  the k-th (k = 1-9) holds the digit k
//   26-     data lines         none (read by the assignment pass)
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/console.h"
#include "formats/chart_source.h"
#include "okapix/read/read_cutter.h"
#include "okapix/read/read_plan.h"
#include "okapix/read/source.h"
#include "okapix/read/source_reader.h"

namespace okapix {

inline constexpr std::size_t kMaxSourceRead = formats::kMaxSourceRead;
inline constexpr int kHeaderLineCount = 6;
inline constexpr int kColourClassCount = 9;
// The header lines, the title line, the colour lines and the legend lines.
inline constexpr int kFixedBlockLineCount = kHeaderLineCount + 1 + 2 * kColourClassCount;

class ChartSource {
 public:
  // REQUIRES: source stands at its start, can go back to it, and outlives
  // this; name is its DOS path, for the messages. Notes the state of the
  // source, which finish() holds it to; a failure to tell it ends the run.
  ChartSource(Source& source, std::string_view name);

  // The DOS path of the source.
  const std::string& name() const { return name_; }
  // Back to the start of the source (line number 0); a failure ends the run.
  void rewind();
  // The next accepted line, in line() (its bytes up to the first zero byte,
  // line end included); false at the end of the source. A read error ends
  // the run.
  bool next_source_line() {
    std::string_view read;
    while (next_read(read)) {
      if (!accepted(read)) continue;
      line_ = read;
      return true;
    }
    return false;
  }
  // The next read, whether accepted or not, in read (its visible bytes);
  // false at the end of the source. For a pass that tests for the lines it
  // wants before it tests for the skipped ones.
  bool next_read(std::string_view& read) {
    while (true) {
      const char* start = nullptr;
      ReadExtent extent{};
      if (!reads_.next(start, extent)) {
        if (!next_run()) return false;
        continue;
      }
      ++line_number_;
      read = std::string_view(start, extent.visible);
      return true;
    }
  }
  // Whether a read is a line the passes see: not a comment line nor a short
  // one.
  static bool accepted(std::string_view read) { return formats::is_accepted_read(read); }
  // The line last accepted; valid until the next call on the source.
  std::string_view line() const { return line_; }
  // Number in the file of the line last read, skipped lines included.
  std::int64_t line_number() const { return line_number_; }
  // The position in the file of the next read; the end of what was read
  // when none is left.
  std::int64_t position() const { return run_offset_ + (reads_.next_start() - run_data_); }

  // The rest of the source, from the next read on, in pieces over threads
  // as plan says, work taking the runs of each piece: how that reading
  // ended, which refuse_unless_whole() then holds the run to; or nullopt,
  // nothing read, where the rest is read one read after the other through
  // next_read() instead.
  std::optional<ReadResult> read_rest_in_pieces(const ReadPlan& plan, PieceWork& work) {
    return reader_.read_rest_in_pieces(position(), plan, work);
  }
  // Ends the run when a reading of the source did not go to its end: a read
  // failed, or the source changed while it was read.
  void refuse_unless_whole(const ReadResult& result) const;
  // Once the last line is read: ends the run when the source is no longer
  // what it was when it was noted (the same file in the same state, the
  // bytes of the second reading those of the first, as many bytes read as
  // its size said).
  void finish() { refuse_unless_whole(reader_.finish()); }

 private:
  // The next run of whole reads from the reader into reads_; false
  // at the end of the source. A read error ends the run.
  bool next_run();

  std::string name_;
  SourceReader reader_;
  ReadCutter reads_{kMaxSourceRead};  // the unread part of the reader's last run
  std::int64_t line_number_ = 0;
  std::string_view line_;
  std::int64_t run_offset_ = 0;  // in the file of the run in reads_
  const char* run_data_ = nullptr;
};

// The format test: prints its opening line on console and tests the fixed
// block from the start of the source; returns only when it has the layout
// above, with the source back at its start for the header pass, otherwise
// ends the run with a message that names the offending line.
void test_source_layout(ChartSource& source, companions::Console& console);

}  // namespace okapix
