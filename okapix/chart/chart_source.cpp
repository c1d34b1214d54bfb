#include "okapix/chart/chart_source.h"

#include <string>

#include "okapix/messages.h"

namespace okapix {

ChartSource::ChartSource(Run& run) : run_(run), reader_(run.input_file, kMaxSourceRead) {}

void ChartSource::rewind() {
  line_number_ = 0;
  reads_.reset(nullptr, nullptr);
  if (!reader_.rewind()) {
    run_.print_and_end(
        io_failure_message(messages::kCannotRead, run_.input_file_name, reader_.error()));
  }
}

bool ChartSource::next_run() {
  ReadRun reads;
  if (!reader_.next_run(reads)) {
    if (reader_.error() != 0) {
      run_.print_and_end(
          io_failure_message(messages::kCannotRead, run_.input_file_name, reader_.error()));
    }
    return false;
  }
  reads_.reset(reads.data, reads.data + reads.size);
  return true;
}

bool ChartSource::next_source_line_to_buffer() {
  if (!next_source_line()) return false;
  run_.work_buffer.assign(line_);
  return true;
}

namespace {

[[noreturn]] void fail_in_line(Run& run, std::string_view what, std::string_view after = {}) {
  std::string message(messages::kErrorInLine_1);
  message += std::to_string(run.line_counter);
  message += what;
  message += after;
  run.print_and_end(std::move(message));
}

void next_block_line(Run& run, ChartSource& source) {
  if (!source.next_source_line_to_buffer())
    run.print_and_end(std::string(messages::kLayoutMismatch));
}

// The k-th line of a group of nine must hold the digit k somewhere.
void test_digit_lines(Run& run, ChartSource& source, std::string_view what) {
  for (int k = 1; k <= kColourClassCount; ++k) {
    next_block_line(run, source);
    const char digit = static_cast<char>('0' + k);
    if (run.work_buffer.find(digit) == std::string::npos) {
      fail_in_line(run, std::string(messages::kExpectedDigit_2) + digit, what);
    }
  }
}

}  // namespace

void test_source_layout(Run& run, ChartSource& source) {
  source.rewind();
  run.print_line(messages::kTestingFile);
  for (int r = 0; r < kHeaderLineCount; ++r) {
    next_block_line(run, source);
    if (run.work_buffer[0] != '-') fail_in_line(run, messages::kExpectedHeaderLine_2);
  }
  next_block_line(run, source);  // the title line, any text
  test_digit_lines(run, source, messages::kAnyColour_3);
  test_digit_lines(run, source, messages::kAnyText_3);
}

}  // namespace okapix
