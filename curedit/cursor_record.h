// Where curedit keeps its cursors, and how a record is taken from the
// screen. The record's layout is formats/cursor_record.h; its first 124
// bytes are the planar capture (display/planar.h) of the 15 x 15 preview
// area, and the padding stays zero.
#pragma once

#include <string_view>

#include "display/framebuffer.h"
#include "formats/cursor_record.h"

namespace curedit {

using formats::kCursorFilePath;
using formats::kCursorFolderPath;

// The screen rectangle that holds the cursor at its true size: pixel (c, r)
// of the cursor is screen pixel (10 + c, 10 + r).
inline constexpr display::Rect kPreviewArea{10, 10, 24, 24};
static_assert(kPreviewArea.right - kPreviewArea.left + 1 == formats::kCursorSize &&
              kPreviewArea.bottom - kPreviewArea.top + 1 == formats::kCursorSize);

// The record of the cursor now in the preview area of screen.
formats::CursorRecord capture_cursor_record(const display::Framebuffer& screen);

}  // namespace curedit
