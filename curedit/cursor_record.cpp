// The cursor record; see cursor_record.h.
#include "cursor_record.h"

namespace curedit {

CursorRecord capture_cursor_record(const display::Framebuffer& screen) {
  CursorRecord record{};  // the padding stays zero
  display::capture_planar(screen, kPreviewArea, record);
  // A preview area of another size would overwrite the padding.
  static_assert(kPreviewArea.right - kPreviewArea.left + 1 == kCursorSize &&
                kPreviewArea.bottom - kPreviewArea.top + 1 == kCursorSize);
  return record;
}

}  // namespace curedit
