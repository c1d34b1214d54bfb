// Stop requests and standard streams; see stop_signals.h.
#include "dosfs/stop_signals.h"

#include <csignal>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace dosfs {
namespace {

volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void note_stop(int signal_number) { g_stop_signal = signal_number; }

#if !defined(_WIN32)
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};
struct sigaction g_saved[sizeof kStopSignals / sizeof kStopSignals[0] +
                         sizeof kIgnoredSignals / sizeof kIgnoredSignals[0]];
#endif

}  // namespace

StopSignals::StopSignals() {
#if defined(_WIN32)
  std::signal(SIGINT, note_stop);
  std::signal(SIGTERM, note_stop);
#else
  std::size_t i = 0;
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read or write waiting on a pipe or terminal returns at
  // once with EINTR.
  action.sa_handler = note_stop;
  for (int signal_number : kStopSignals) {
    sigaction(signal_number, nullptr, &g_saved[i]);
    // A signal that our parent ignores (SIGINT of a background job) stays so.
    if (g_saved[i].sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);
    ++i;
  }
  action.sa_handler = SIG_IGN;
  for (int signal_number : kIgnoredSignals) sigaction(signal_number, &action, &g_saved[i++]);
#endif
}

StopSignals::~StopSignals() {
#if defined(_WIN32)
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
#else
  std::size_t i = 0;
  for (int signal_number : kStopSignals) sigaction(signal_number, &g_saved[i++], nullptr);
  for (int signal_number : kIgnoredSignals) sigaction(signal_number, &g_saved[i++], nullptr);
#endif
}

int stop_signal() { return g_stop_signal; }

bool reserve_standard_streams() {
#if defined(_WIN32)
  return true;
#else
  bool output_open = true;
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    if (fd == 1) output_open = false;
    // open() returns the lowest free descriptor: this one.
    int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd >= 0 && null_fd != fd) close(null_fd);
  }
  return output_open;
#endif
}

}  // namespace dosfs
