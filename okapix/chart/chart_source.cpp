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

[[noreturn]] void fail_in_line(const ChartSource& source, std::string_view message) {
  companions::end_run(companions::fill(message, {{"line", source.line_number()}}));
}

std::string_view next_block_line(ChartSource& source) {
  if (!source.next_source_line()) companions::end_run(std::string(messages::kLayoutMismatch));
  return source.line();
}

// The k-th line of a group of nine must hold the digit k somewhere.
void test_digit_lines(ChartSource& source, std::string_view message) {
  for (int k = 1; k <= kColourClassCount; ++k) {
    const char digit = static_cast<char>('0' + k);
    if (next_block_line(source).find(digit) == std::string_view::npos) {
      companions::end_run(companions::fill(
          message, {{"line", source.line_number()}, {"digit", std::string_view(&digit, 1)}}));
    }
  }
}

}  // namespace

void test_source_layout(ChartSource& source, companions::Console& console) {
  source.rewind();
  console.write_line(messages::kTestingFile);
  for (int r = 0; r < kHeaderLineCount; ++r) {
    if (next_block_line(source)[0] != '-') fail_in_line(source, messages::kExpectedHeaderLine);
  }
  next_block_line(source);  // the title line, any text
  test_digit_lines(source, messages::kExpectedColour);
  test_digit_lines(source, messages::kExpectedText);
  source.rewind();
}

}  // namespace okapix
