// Stop requests and standard streams; see stop_signals.h.
#include "dosfs/stop_signals.h"

#include <csignal>

#if !defined(_WIN32)
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#endif

namespace dosfs {
namespace {

volatile std::sig_atomic_t g_stop_signal = 0;
volatile std::sig_atomic_t g_held = 0;  // after hold_stop_signals(), stops are not noted
bool g_installed = false;

extern "C" void note_stop(int signal_number) {
  if (g_held == 0) g_stop_signal = signal_number;
}

#if !defined(_WIN32)
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};
struct sigaction g_saved[sizeof kStopSignals / sizeof kStopSignals[0] +
                         sizeof kIgnoredSignals / sizeof kIgnoredSignals[0]];
sigset_t g_mask_before_hold;

sigset_t stop_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kStopSignals) sigaddset(&set, signal_number);
  return set;
}
#endif

}  // namespace

StopSignals::StopSignals() {
  g_installed = true;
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
  g_installed = false;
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

const char* stop_signal_name(int signal_number) {
  switch (signal_number) {
    case 0:
      return "";
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
#ifdef SIGHUP
    case SIGHUP:
      return "SIGHUP";
#endif
    default:
      return "A SIGNAL";
  }
}

void hold_stop_signals() {
  if (!g_installed || g_held != 0) return;
#if !defined(_WIN32)
  // Blocked, so that none is delivered: a write to a slow reader after the
  // commit then goes on instead of failing with EINTR.
  sigset_t set = stop_signal_set();
  pthread_sigmask(SIG_BLOCK, &set, &g_mask_before_hold);
#endif
  g_held = 1;
}

void release_stop_signals() {
  if (g_held == 0) return;
  g_held = 0;
#if !defined(_WIN32)
  pthread_sigmask(SIG_SETMASK, &g_mask_before_hold, nullptr);  // a pending one is noted now
#endif
}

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
