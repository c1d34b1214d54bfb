// What Xlib does with a protocol error, where SDL draws through X11.
#pragma once

namespace curedit::frontend {

// From now on a BadWindow error (a window that went away before a request
// about it arrived, such as SDL's wake-up message to the window that is
// being closed) is let pass; every other error still ends the program, as
// Xlib does. Called before SDL starts its video, whose own handler hands
// every error on to the one it finds. Does nothing without X11.
void tolerate_vanished_x_windows();

}  // namespace curedit::frontend
