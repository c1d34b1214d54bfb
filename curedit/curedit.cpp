// The start-up, display set-up and end of curedit; see curedit.h.
#include "curedit.h"

#include "common/run_end.h"
#include "common/version.h"
#include "cursor_record.h"
#include "display/font8x8.h"
#include "editor.h"
#include "messages.h"

namespace curedit {

bool setup_display(GraphicsDevice& graphics) {
  if (!graphics.open_mode()) return false;
  for (const PaletteChange& change : kHostColours) {
    graphics.palette().set_entry(change.entry, change.colour);
  }
  return true;
}

void draw_help_lines(display::Framebuffer& screen) {
  display::draw_text(screen, 100, 5, messages::kHelpLine1, kHelpTextColour);
  display::draw_text(screen, 100, 20, messages::kHelpLine2, kHelpTextColour);
}

std::optional<bool> ask_about_existing_file(Console& console) {
  console.clear_screen();
  console.write(messages::kFileExists);
  console.write(messages::kMenu);
  console.write(messages::kPrompt);
  std::optional<char> answer = console.read_word_initial();
  if (answer == '1') return true;
  if (answer == '2') return false;
  return std::nullopt;
}

Request read_command_line(const std::vector<std::string_view>& arguments) {
  if (arguments.empty()) return Request::kEdit;
  if (arguments.size() == 1) {
    if (arguments[0] == "--help" || arguments[0] == "-h") return Request::kHelp;
    if (arguments[0] == "--version") return Request::kVersion;
  }
  return Request::kBadArguments;
}

std::string version_line() { return "curedit " + std::string(companions::kVersion); }

namespace {

bool cursor_file_exists(dosfs::FileSystem& fs) {
  dosfs::File file = fs.open(kCursorFilePath, dosfs::OpenMode::kRead);
  return file.is_open();  // closed again as it goes
}

// The end of a run once the dialog is over: the display closed (if it was
// opened), then the message line on the text screen.
int end_with_message(Devices& devices, std::string_view message, int status) {
  devices.graphics.close_mode();
  devices.console.write(std::string(message) + "\n");
  return status;
}

}  // namespace

int run_curedit(Devices devices) {
  try {
    // A file that does not exist has nothing to erase: the editor creates
    // it. Should it exist by the time the editor opens it, another editor
    // started at the same moment made it, and its records stay. Only the
    // answer 1 empties the file.
    bool erase_file = false;
    if (cursor_file_exists(devices.fs)) {
      std::optional<bool> choice = ask_about_existing_file(devices.console);
      // Any answer but 1 and 2 ends the program at once, with nothing more said.
      if (!choice) return companions::kExitOk;
      erase_file = *choice;
    }
    if (!setup_display(devices.graphics)) {
      return end_with_message(devices, messages::kGraphicsFailed, companions::kExitFatal);
    }
    draw_help_lines(devices.graphics.screen());
    edit_cursors(erase_file,
                 EditorIo{devices.graphics.screen(), devices.keyboard, devices.clock, devices.fs});
  } catch (const companions::RunEnd& end) {
    return end_with_message(devices, end.message, end.status);
  }
  return end_with_message(devices, "", companions::kExitOk);
}

}  // namespace curedit
