// The main of every program; see program_main.h.
#include "frame/program_main.h"

#include <cstdio>

#include "dosfs/host_text.h"
#include "dosfs/stop_signals.h"
#include "frame/standard_output.h"

namespace frame {

std::ostream& ProgramIo::out() {
  if (!out_) out_.emplace(&out_buffer_.emplace(stdout));
  return *out_;
}

std::ostream& ProgramIo::err() {
  if (!err_) {
    err_.emplace(&err_buffer_.emplace(stderr));
    err_->setf(std::ios::unitbuf);
    err_->tie(&out());
  }
  return *err_;
}

int ProgramIo::finish_writing() {
  if (out_) out_->flush();
  if (console_.error() != 0) return console_.error();
  return out_buffer_ ? out_buffer_->error() : 0;
}

int program_main(int argc, char** argv, const ProgramFrame& frame, ProgramRun run) {
  const bool output_open = dosfs::reserve_standard_streams();
  std::optional<dosfs::StopSignals> stop_signals;
  if (frame.stop_signals) stop_signals.emplace();
  const std::vector<std::string> arguments = dosfs::command_line_arguments(argc, argv);
  dosfs::FileSystem fs(".");
  ProgramIo io(arguments, fs);
  const int status = run(io);
  // Whatever became of the run's files, a run that was told to stop or
  // could not say what it did has not ended well.
  return finish_standard_output(status, output_open, io.finish_writing(), dosfs::stop_signal() != 0,
                                frame.cannot_write_output);
}

}  // namespace frame
