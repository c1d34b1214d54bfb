// The pixel editor; see editor.h.
#include "editor.h"

#include <filesystem>
#include <system_error>

#include "cursor_record.h"
#include "messages.h"
#include "program_end.h"

namespace curedit {

namespace {

using display::ColourCode;
using display::WriteMode;

constexpr std::int16_t kStartCell = 7;
constexpr std::int16_t kLastCell = kCursorSize - 1;

// The state of one cursor being painted; the picture itself is on screen.
struct EditorState {
  std::int16_t current_colour = kStartColour;  // what Space paints, the marker's colour
  std::int16_t cell_column = kStartCell;
  std::int16_t cell_row = kStartCell;
};

// The cursor file: records are appended and flushed one by one, and the
// length of the file up to its last whole record is kept, so that a record
// that fails half-way can be cut off again.
class CursorFile {
 public:
  explicit CursorFile(dosfs::FileSystem& fs) : fs_(fs) {}

  bool open(bool erase_file) {
    int error_number = 0;
    file_ = fs_.open(kCursorFilePath,
                     erase_file ? dosfs::OpenMode::kWrite : dosfs::OpenMode::kAppend, error_number);
    if (file_.is_open()) whole_size_ = file_.size();
    return file_.is_open();
  }

  bool append(const CursorRecord& record) {
    if (!file_.write(record.data(), record.size()) || !file_.flush()) {
      file_.close();
      cut_to_whole_records();
      return false;
    }
    if (whole_size_ >= 0) whole_size_ += static_cast<std::int64_t>(record.size());
    return true;
  }

  bool close() { return file_.close(); }

 private:
  void cut_to_whole_records() {
    if (whole_size_ < 0) return;
    std::error_code ec;
    std::filesystem::path path = fs_.resolve(kCursorFilePath);
    if (!std::filesystem::is_regular_file(path, ec)) return;
    if (std::filesystem::file_size(path, ec) > static_cast<std::uintmax_t>(whole_size_) && !ec) {
      std::filesystem::resize_file(path, static_cast<std::uintmax_t>(whole_size_), ec);
    }
  }

  dosfs::FileSystem& fs_;
  dosfs::File file_;
  std::int64_t whole_size_ = -1;  // -1: unknown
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

void edit_cursors(bool erase_file, EditorIo io) {
  CursorFile file(io.fs);
  if (!file.open(erase_file)) end_with_message(messages::kFileError, kExitFatal);

  EditorState state;
  start_cursor(io.screen, state);
  while (true) {
    std::uint16_t key_code = wait_for_key(io, state);
    switch (key_code) {
      case keys::kEnter:
        if (!file.append(capture_cursor_record(io.screen))) {
          end_with_message(messages::kFileError, kExitFatal);
        }
        io.screen.fill_rectangle(kWorkBandFill, kBackgroundColour);
        start_cursor(io.screen, state);
        continue;
      case keys::kEscape:
        if (!file.close()) end_with_message(messages::kFileError, kExitFatal);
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
      state.current_colour = static_cast<std::int16_t>(key_code - 38);
    }
  }
}

}  // namespace curedit
