// Stop requests and standard streams; see stop_signals.h. The signals
// themselves are the system's (platform.h).
#include "dosfs/stop_signals.h"

#include <csignal>

#include "dosfs/platform.h"

namespace dosfs {
namespace {

volatile std::sig_atomic_t g_stop_signal = 0;
volatile std::sig_atomic_t g_held = 0;  // after hold_stop_signals(), stops are not noted
bool g_installed = false;

extern "C" void note_stop(int signal_number) {
  if (g_held == 0) g_stop_signal = signal_number;
}

}  // namespace

StopSignals::StopSignals() {
  g_installed = true;
  platform::catch_stop_signals(note_stop);
}

StopSignals::~StopSignals() {
  g_installed = false;
  platform::restore_signals();
}

int stop_signal() { return g_stop_signal; }

const char* stop_signal_name(int signal_number) {
  switch (signal_number) {
    case 0:
      return "";
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
  }
  const char* name = platform::system_signal_name(signal_number);
  return name != nullptr ? name : "A SIGNAL";
}

void fail_writes_past_size_limit() { platform::ignore_size_limit_signal(); }

void hold_stop_signals() {
  if (!g_installed || g_held != 0) return;
  // Blocked where the system can, so that none is delivered: a write to a
  // slow reader after the commit then goes on instead of failing with EINTR.
  platform::block_stop_signals();
  g_held = 1;
}

void release_stop_signals() {
  if (g_held == 0) return;
  g_held = 0;
  platform::unblock_stop_signals();  // one that came meanwhile is noted now
}

bool reserve_standard_streams() { return platform::reserve_standard_streams(); }

}  // namespace dosfs
