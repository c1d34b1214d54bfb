// The real text screen: standard output and standard input (or any other
// pair of streams).
#pragma once

#include <cstdio>

#include "common/console.h"
#include "devices.h"

namespace curedit {

class StdioConsole final : public Console {
 public:
  explicit StdioConsole(std::FILE* in = stdin, std::FILE* out = stdout) : in_(in), out_(out) {}

  // Writes and flushes, so that a prompt shows before the program waits.
  void write(std::string_view text) override { out_.write(text); }
  // Only a terminal is cleared; piped or redirected output gets no escape
  // bytes.
  void clear_screen() override { out_.clear_screen(); }
  std::optional<char> read_word_initial() override;

 private:
  std::FILE* in_;
  companions::StdoutConsole out_;
};

}  // namespace curedit
