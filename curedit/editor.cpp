// The pixel editor; see editor.h.
#include "editor.h"

#include <filesystem>
#include <optional>
#include <string>

#include "common/fill.h"
#include "common/run_end.h"
#include "cursor_record.h"
#include "dosfs/record_file.h"
#include "frame/example_data.h"
#include "messages.h"

namespace curedit {

namespace {

using display::ColourCode;
using display::WriteMode;

constexpr std::int16_t kStartCell = 7;
constexpr std::int16_t kLastCell = formats::kCursorSize - 1;

// The state of one cursor being painted; the picture itself is on screen.
struct EditorState {
  std::int16_t current_colour = kStartColour;  // what Space paints, the marker's colour
  std::int16_t cell_column = kStartCell;
  std::int16_t cell_row = kStartCell;
};

void start_cursor(display::Framebuffer& screen, EditorState& state) {
  screen.fill_rectangle(kPreviewFrame, kBackgroundColour);
  screen.draw_rectangle(kPreviewFrame, kFrameColour);
  screen.draw_rectangle(kCentreMark, kFrameColour);
  state = EditorState{};
}

// Blinks the cell marker until a key is waiting, then reads it. The marker
// is on the screen during each wait and off while a key is handled.
std::uint16_t wait_for_key(EditorIo& io, const EditorState& state) {
  auto colour = static_cast<ColourCode>(state.current_colour);
  display::Rect marker = cell_square(state.cell_column, state.cell_row);
  while (!io.keyboard.key_waiting()) {
    io.screen.draw_rectangle(marker, colour, WriteMode::kXor);
    io.clock.wait_ms(kBlinkWaitMs);
    io.screen.draw_rectangle(marker, colour, WriteMode::kXor);
  }
  return io.keyboard.read_key();
}

// Sets the current cell's cursor pixel and outlines its square, both in
// colour; colour 0 wipes the outline back to the background.
void draw_cell(display::Framebuffer& screen, const EditorState& state, ColourCode colour) {
  screen.set_pixel(kPreviewArea.left + state.cell_column, kPreviewArea.top + state.cell_row,
                   colour);
  screen.draw_rectangle(cell_square(state.cell_column, state.cell_row), colour);
}

}  // namespace

std::string file_error_message(const dosfs::FileSystem& fs, const dosfs::Status& status) {
  if (!fs.is_directory(kCursorFolderPath)) {
    std::string message(messages::kNoCursorFolder);
    if (std::optional<std::string> examples = frame::example_data_line()) {
      message += '\n';
      message += *examples;
    }
    return message;
  }
  std::string_view what = messages::kCannotWrite;
  if (status.operation() == dosfs::Op::kOpen) what = messages::kCannotOpen;
  if (status.operation() == dosfs::Op::kClose) what = messages::kCannotClose;
  return companions::with_reason(companions::fill(what, {{"file", kCursorFilePath}}),
                                 status.text());
}

void edit_cursors(bool erase_file, EditorIo io) {
  // Records go to the file's end as it is at each write, under a lock, so
  // that two editors on one file keep each other's records.
  dosfs::RecordFile file;
  if (dosfs::Status status = file.open(io.fs, kCursorFilePath, erase_file); !status.ok()) {
    companions::end_run(file_error_message(io.fs, status));
  }

  EditorState state;
  start_cursor(io.screen, state);
  while (true) {
    std::uint16_t key_code = wait_for_key(io, state);
    switch (key_code) {
      case keys::kEnter: {
        formats::CursorRecord record = capture_cursor_record(io.screen);
        if (dosfs::Status status = file.append(record.data(), record.size()); !status.ok()) {
          companions::end_run(file_error_message(io.fs, status));
        }
        io.screen.fill_rectangle(kWorkBandFill, kBackgroundColour);
        start_cursor(io.screen, state);
        continue;
      }
      case keys::kEscape:
        if (dosfs::Status status = file.close(); !status.ok()) {
          companions::end_run(file_error_message(io.fs, status));
        }
        return;
      case keys::kSpace:
        draw_cell(io.screen, state, static_cast<ColourCode>(state.current_colour));
        break;
      case keys::kClear:
        draw_cell(io.screen, state, kBackgroundColour);
        break;
      case keys::kUp:
        if (state.cell_row > 0) --state.cell_row;
        break;
      case keys::kDown:
        if (state.cell_row < kLastCell) ++state.cell_row;
        break;
      case keys::kLeft:
        if (state.cell_column > 0) --state.cell_column;
        break;
      case keys::kRight:
        if (state.cell_column < kLastCell) ++state.cell_column;
        break;
      default:
        break;
    }
    if (key_code >= keys::kFirstColour && key_code <= keys::kLastColour) {
      state.current_colour =
          static_cast<std::int16_t>(kFirstPaintColour + (key_code - keys::kFirstColour));
    }
  }
}

}  // namespace curedit
