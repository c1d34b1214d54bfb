// How a run ends when it is told to stop or cannot reach its outputs.
//
// SIGINT, SIGTERM and SIGHUP only note that the run must stop: every later
// file operation then fails with EINTR, so the run ends through its ordinary
// failure path, which removes its temporary file and keeps older files as
// they were. SIGPIPE and SIGXFSZ are ignored: a write to a closed pipe or
// past the file-size limit fails with EPIPE or EFBIG instead, and is handled
// as any other failed write.
#pragma once

namespace dosfs {

// Installs the handling above for the life of the object (once per process).
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
};

// The signal that asked the run to stop, or 0.
int stop_signal();

// Makes sure descriptors 0, 1 and 2 are open, so that no file the program
// opens takes the place of a closed standard stream (messages would go into
// it). A closed one is opened on the null device for reading only, so that
// writes to it still fail. Returns true when descriptor 1 was open.
bool reserve_standard_streams();

}  // namespace dosfs
