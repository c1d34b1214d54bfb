// The output of a run, as every program makes it: named once it is known,
// refused where it is one of the run's inputs (it would be written over),
// written to a temporary beside its place and put there whole
// (dosfs::ReplaceFile), and named again in the line of a run that a stop
// signal ended. The texts are each program's own (OutputTexts); what is
// done is the same for all.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/run_end.h"
#include "dosfs/file.h"
#include "dosfs/replace_file.h"

namespace frame {

// A file of a run by its path (a DOS path below the data directory, or a
// host path), and the same path as messages show it.
struct Named {
  std::string path;
  std::string shown;
};

// path, shown with its control characters spelled out (common/shown_text.h).
Named named(std::string_view path);

// What a program says about its output: whole messages with holes
// (common/fill.h).
struct OutputTexts {
  // The output is one of the run's inputs: {output} and {input}.
  std::string_view same_file{};
  // The exit status of that refusal.
  int same_file_status = companions::kExitFatal;
  // The output cannot be made, written or put in place: {file}; the
  // system's reason follows in brackets.
  std::string_view cannot_write{};
  // A run stopped by a signal ({signal}, such as "SIGINT") after its output
  // was named: an older file of that name ({output}) is kept; or there was
  // none, or no output yet.
  std::string_view stopped_kept{};
  std::string_view stopped_nothing{};
};

// The output of one run. It has none until name() gives it one (a run that
// writes to standard output never does).
class RunOutput {
 public:
  explicit RunOutput(const OutputTexts& texts) : texts_(texts) {}

  // The output is shown as messages show it and goes to the host path place.
  void name(std::string shown, std::filesystem::path place);
  bool named() const { return named_; }
  const std::string& shown() const { return shown_; }
  const std::filesystem::path& place() const { return place_; }

  // Ends the run (same_file) when the output is the file of one of inputs,
  // DOS paths of fs, through links or in other letters. Nothing is refused
  // before the output is named.
  void refuse_writing_over(const dosfs::FileSystem& fs, std::initializer_list<Named> inputs) const;
  // The same for inputs at host paths (an input not given is an empty path).
  struct HostInput {
    std::filesystem::path place;
    std::string shown;
  };
  void refuse_writing_over(std::initializer_list<HostInput> inputs) const;

  // The message of a failure to make, write or put the output in place.
  std::string cannot_write(const dosfs::Status& status) const;
  // Ends the run with that message.
  [[noreturn]] void fail(const dosfs::Status& status) const;

  // Creates the output's temporary in file; a failure ends the run.
  // REQUIRES: named().
  void create(dosfs::ReplaceFile& file, dosfs::FileSystem& fs) const;
  // Writes bytes to the temporary; a failure ends the run.
  void write(dosfs::ReplaceFile& file, std::string_view bytes) const;
  // Puts the temporary in the output's place; a failure ends the run, and
  // an older file stays as it was.
  void commit(dosfs::ReplaceFile& file) const;
  // The three: the output made of bytes, whole or not at all.
  void write_whole(dosfs::FileSystem& fs, std::string_view bytes) const;

  // The line of a run stopped by a signal (stopped() below), in place of
  // the failure that the stop made of its next file operation.
  std::string stopped_message() const;

 private:
  OutputTexts texts_;
  bool named_ = false;
  std::string shown_;
  std::filesystem::path place_;
};

// True when the run that ended so was ended by a stop signal: a failure
// that came after the signal is the signal's doing, and its line
// (RunOutput::stopped_message) is printed in its place.
bool stopped(const companions::RunEnd& end);

}  // namespace frame
