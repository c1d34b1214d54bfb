// Whether an SDL video driver shows the user a window.
#pragma once

namespace curedit::frontend {

// True when the video driver that SDL started (its name, as
// SDL_GetCurrentVideoDriver gives it) shows a window. SDL's invisible
// drivers, "offscreen" and "dummy", which it falls back on when there is no
// display, count only when the user asked for them by name in requested
// (SDL_VIDEODRIVER: one name or a comma-separated list; null when unset).
bool shows_a_window(const char* driver, const char* requested);

}  // namespace curedit::frontend
