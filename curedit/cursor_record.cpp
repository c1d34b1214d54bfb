// The cursor record; see cursor_record.h.
#include "cursor_record.h"

#include "display/planar.h"

namespace curedit {

formats::CursorRecord capture_cursor_record(const display::Framebuffer& screen) {
  formats::CursorRecord record{};  // the padding stays zero
  // The preview area is a cursor's size (checked above), so its capture is
  // the image part of the record and leaves the padding alone.
  display::capture_planar(screen, kPreviewArea, record);
  return record;
}

}  // namespace curedit
