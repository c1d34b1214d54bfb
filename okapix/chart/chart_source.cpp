#include "okapix/chart/chart_source.h"

#include <string>

#include "common/fill.h"
#include "common/run_end.h"
#include "okapix/messages/messages.h"
#include "okapix/text/failure.h"

namespace okapix {

ChartSource::ChartSource(Source& source, std::string_view name)
    : name_(name), reader_(source, kMaxSourceRead) {
  if (reader_.error() != 0) {
    companions::end_run(io_failure_message(messages::kCannotRead, name_, reader_.error()));
  }
}

void ChartSource::rewind() {
  line_number_ = 0;
  reads_.reset(nullptr, nullptr);
  run_offset_ = 0;
  run_data_ = nullptr;
  if (!reader_.rewind()) {
    companions::end_run(io_failure_message(messages::kCannotRead, name_, reader_.error()));
  }
}

void ChartSource::refuse_unless_whole(const ReadResult& result) const {
  if (result.end == ReadEnd::kFailed) {
    companions::end_run(io_failure_message(messages::kCannotRead, name_, result.error_number));
  }
  if (result.end == ReadEnd::kChanged) {
    companions::end_run(io_failure_message(messages::kChangedWhileRead, name_, 0));
  }
}

bool ChartSource::next_run() {
  ReadRun reads;
  if (!reader_.next_run(reads)) {
    if (reader_.error() != 0) {
      companions::end_run(io_failure_message(messages::kCannotRead, name_, reader_.error()));
    }
    return false;
  }
  reads_.reset(reads.data, reads.data + reads.size);
  run_offset_ = reads.offset;
  run_data_ = reads.data;
  return true;
}

namespace {

using companions::fill;

// The lines of the fixed block, taken one after the other, and how many
// have been taken, for the line that says why the block fails the test.
class BlockLines {
 public:
  explicit BlockLines(ChartSource& source) : source_(source) {}

  std::string_view next() {
    if (!source_.next_source_line()) {
      companions::end_run(std::string(messages::kLayoutMismatch) + "\n" +
                          fill(messages::kWhySourceEnds, {{"file", source_.name()},
                                                          {"count", taken_},
                                                          {"lines", kFixedBlockLineCount},
                                                          {"headers", kHeaderLineCount},
                                                          {"classes", kColourClassCount}}));
    }
    ++taken_;
    return source_.line();
  }

  // Ends the run with message, the DOS program's, filled with the line's
  // number (and digit, k), and the line after it, why.
  [[noreturn]] void fail(std::string_view message, std::string_view why, int k) const {
    const char digit = static_cast<char>('0' + k);
    companions::end_run(
        fill(message, {{"line", source_.line_number()}, {"digit", std::string_view(&digit, 1)}}) +
        "\n" +
        fill(why, {{"line", source_.line_number()},
                   {"file", source_.name()},
                   {"k", k},
                   {"headers", kHeaderLineCount},
                   {"classes", kColourClassCount}}));
  }

 private:
  ChartSource& source_;
  int taken_ = 0;
};

// The k-th line of a group of nine must hold the digit k somewhere.
void test_digit_lines(BlockLines& lines, std::string_view message, std::string_view why) {
  for (int k = 1; k <= kColourClassCount; ++k) {
    if (lines.next().find(static_cast<char>('0' + k)) == std::string_view::npos) {
      lines.fail(message, why, k);
    }
  }
}

}  // namespace

void test_source_layout(ChartSource& source, companions::Console& console) {
  source.rewind();
  console.write_line(messages::kTestingFile);
  BlockLines lines(source);
  for (int r = 1; r <= kHeaderLineCount; ++r) {
    if (lines.next()[0] != '-') {
      lines.fail(messages::kExpectedHeaderLine, messages::kWhyHeaderLine, r);
    }
  }
  lines.next();  // the title line, any text
  test_digit_lines(lines, messages::kExpectedColour, messages::kWhyColourLine);
  test_digit_lines(lines, messages::kExpectedText, messages::kWhyLegendLine);
  source.rewind();
}

}  // namespace okapix
