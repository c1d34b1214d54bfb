// Kept apart from the other files of the front end: Xlib's header defines
// macros (Status, Bool, ...) that clash with the names of the program.
#include "x_errors.h"

#if COMPANIONS_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace curedit::frontend {

#if COMPANIONS_HAVE_X11

namespace {

int (*g_earlier_handler)(Display*, XErrorEvent*) = nullptr;

int let_vanished_windows_pass(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  return g_earlier_handler != nullptr ? g_earlier_handler(display, error) : 0;
}

}  // namespace

void tolerate_vanished_x_windows() {
  static const bool installed = [] {
    g_earlier_handler = XSetErrorHandler(let_vanished_windows_pass);
    return true;
  }();
  (void)installed;
}

#else

void tolerate_vanished_x_windows() {}

#endif

}  // namespace curedit::frontend
