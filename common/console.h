// The console of the programs: everything a program says on its text screen
// goes through one of these, so that a run can be captured in-process.
#pragma once

#include <cstdio>
#include <streambuf>
#include <string>
#include <string_view>

namespace companions {

class Console {
 public:
  virtual ~Console() = default;
  // Writes the bytes as they are (no line end is added).
  virtual void write(std::string_view text) = 0;
  // Clears the text screen and homes the cursor, where there is a screen.
  virtual void clear_screen() = 0;

  // Writes text followed by one line feed.
  void write_line(std::string_view text) {
    write(text);
    write("\n");
  }
};

// A stream (standard output unless told otherwise), flushed after every
// write so that a prompt shows before the program waits. The screen is
// cleared only when the stream is a terminal, so that piped output holds no
// escape bytes. A write that fails (a closed pipe, a full disk) does not
// stop the run: the failure is kept for the exit status.
class StdoutConsole : public Console {
 public:
  explicit StdoutConsole(std::FILE* out = stdout) : out_(out) {}
  void write(std::string_view text) override;
  void clear_screen() override;
  // errno of the first write that failed, 0 when none did.
  int error() const { return error_; }

 private:
  std::FILE* out_;
  int error_ = 0;
};

// The buffer of an std::ostream on a C stream (standard output unless told
// otherwise) that keeps why a write failed: the programs that speak to an
// std::ostream (chartview, the tools) write their pictures, sources and lines
// through it, so that a full disk is told as one and not only as a failed
// stream. Flushed when the ostream is, and when it ends.
class StdoutStreamBuffer final : public std::streambuf {
 public:
  explicit StdoutStreamBuffer(std::FILE* out = stdout) : out_(out) {}
  ~StdoutStreamBuffer() override { sync(); }
  StdoutStreamBuffer(const StdoutStreamBuffer&) = delete;
  StdoutStreamBuffer& operator=(const StdoutStreamBuffer&) = delete;
  // errno of the first write that failed, 0 when none did.
  int error() const { return error_; }

 protected:
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  std::FILE* out_;
  int error_ = 0;
};

// Collects everything in a string (tests, fuzzers).
class CapturingConsole final : public Console {
 public:
  void write(std::string_view text) override { text_.append(text); }
  void clear_screen() override { text_.append("<clear screen>"); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace companions
