// The mode changes common to every graphics device; see devices.h.
#include "devices.h"

namespace curedit {

bool GraphicsDevice::open_mode() {
  if (open_) return true;
  if (!open_device()) return false;
  screen_.clear(0);
  palette_ = display::Palette::ega_default();
  open_ = true;
  return true;
}

void GraphicsDevice::close_mode() {
  if (!open_) return;
  close_device();
  open_ = false;
}

}  // namespace curedit
