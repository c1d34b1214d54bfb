// The output of a run; see run_output.h.
#include "frame/run_output.h"

#include "common/fill.h"
#include "common/shown_text.h"
#include "dosfs/stop_signals.h"

namespace frame {

Named named(std::string_view path) { return {std::string(path), companions::shown_text(path)}; }

void RunOutput::name(std::string shown, std::filesystem::path place) {
  named_ = true;
  shown_ = std::move(shown);
  place_ = std::move(place);
}

void RunOutput::refuse_writing_over(const dosfs::FileSystem& fs,
                                    std::initializer_list<Named> inputs) const {
  // Each DOS path is resolved to a host path and handed as a list of one HostInput to the overload
  // below, so inputs are checked in order and the first match ends the run.
  for (const Named& input : inputs) refuse_writing_over({{fs.resolve(input.path), input.shown}});
}

void RunOutput::refuse_writing_over(std::initializer_list<HostInput> inputs) const {
  // Until name() has run, place_ is empty and there is nothing to compare.
  if (!named_) return;
  for (const HostInput& input : inputs) {
    if (!input.place.empty() && dosfs::FileSystem::same_file(place_, input.place)) {
      companions::end_run(
          companions::fill(texts_.same_file, {{"output", shown_}, {"input", input.shown}}),
          texts_.same_file_status);
    }
  }
}

std::string RunOutput::cannot_write(const dosfs::Status& status) const {
  return companions::with_reason(companions::fill(texts_.cannot_write, {{"file", shown_}}),
                                 status.text());
}

void RunOutput::fail(const dosfs::Status& status) const {
  companions::end_run(cannot_write(status));
}

void RunOutput::create(dosfs::ReplaceFile& file, dosfs::FileSystem& fs) const {
  if (dosfs::Status status = file.create_at(fs, place_); !status.ok()) fail(status);
}

void RunOutput::write(dosfs::ReplaceFile& file, std::string_view bytes) const {
  if (dosfs::Status status = file.file().write(bytes); !status.ok()) fail(status);
}

void RunOutput::commit(dosfs::ReplaceFile& file) const {
  if (dosfs::Status status = file.commit(); !status.ok()) fail(status);
}

// Each step ends the run on failure, so commit is reached only once the temporary exists and has
// taken the bytes; committing earlier could put a partial file in place.
void RunOutput::write_whole(dosfs::FileSystem& fs, std::string_view bytes) const {
  dosfs::ReplaceFile file;
  create(file, fs);
  write(file, bytes);
  commit(file);
}

std::string RunOutput::stopped_message() const {
  const std::string_view signal = dosfs::stop_signal_name(dosfs::stop_signal());
  // named_ is tested first because place_ is empty before name(); a named output with no entry at
  // its place gets the text without {output}.
  if (named_ && dosfs::FileSystem::has_entry(place_)) {
    return companions::fill(texts_.stopped_kept, {{"signal", signal}, {"output", shown_}});
  }
  return companions::fill(texts_.stopped_nothing, {{"signal", signal}});
}

bool stopped(const companions::RunEnd& end) {
  // A run that ended with another status, such as a same_file_status other than kExitFatal, keeps
  // its own message even when a signal has come.
  return end.status == companions::kExitFatal && dosfs::stop_signal() != 0;
}

}  // namespace frame
