// How a run ends when it is told to stop or cannot reach its outputs.
//
// SIGINT, SIGTERM and SIGHUP only note that the run must stop: every later
// file operation then fails with EINTR, so the run ends through its ordinary
// failure path, which removes its temporary file and keeps older files as
// they were. From the commit of its output on, a run is no longer stopped. SIGPIPE and SIGXFSZ are
// ignored: a write to a closed pipe or past the file-size limit fails with EPIPE or EFBIG instead,
// and is handled as any other failed write.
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

// Ignores, for the life of the process, the signal that a write past the
// file-size limit sends where the system has one (SIGXFSZ): the write then
// fails with EFBIG and is handled as any other failed write, instead of
// ending the program in the middle of it. StopSignals does so too; this is
// for a program whose stop signals are another library's to take (curedit,
// where SDL turns them into a quit event).
void fail_writes_past_size_limit();

// The signal that asked the run to stop, or 0.
int stop_signal();
// Its name as messages give it ("SIGINT"); empty for 0.
const char* stop_signal_name(int signal_number);

// Holds back the stop signals from now on, while a StopSignals is installed:
// one that comes later is neither noted nor cuts a read or write short; it
// stays pending, and the program ends without acting on it. A run's output
// takes the place of the old file at one moment (ReplaceFile::commit); a
// stop asked for after that moment is no failure, so the run finishes as a
// success. release_stop_signals() undoes it, for a commit that failed.
// Called with no other thread running.
void hold_stop_signals();
void release_stop_signals();

// Makes sure descriptors 0, 1 and 2 are open, so that no file the program
// opens takes the place of a closed standard stream (messages would go into
// it). A closed one is opened on the null device for reading only, so that
// writes to it still fail. Returns true when descriptor 1 was open.
bool reserve_standard_streams();

}  // namespace dosfs
