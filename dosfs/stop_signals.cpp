// Stop requests and standard streams; see stop_signals.h. The signals
// themselves are the system's (platform.h).
#include "dosfs/stop_signals.h"

#include <csignal>

#include "dosfs/platform.h"

namespace dosfs {
namespace {

volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void note_stop(int signal_number) { g_stop_signal = signal_number; }

}  // namespace

StopSignals::StopSignals() { platform::catch_stop_signals(note_stop); }

StopSignals::~StopSignals() { platform::restore_signals(); }

int stop_signal() { return g_stop_signal; }

bool reserve_standard_streams() { return platform::reserve_standard_streams(); }

}  // namespace dosfs
