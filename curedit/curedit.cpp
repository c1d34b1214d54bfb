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

}  // namespace

int run_curedit(Platform platform) {
  try {
    // A file that does not exist has nothing to erase: the editor creates
    // it. Should it exist by the time the editor opens it, another editor
    // started at the same moment made it, and its records stay. Only the
    // answer 1 empties the file.
    bool erase_file = false;
    if (cursor_file_exists(platform.fs)) {
      std::optional<bool> choice = ask_about_existing_file(platform.console);
      // Any answer but 1 and 2 ends the program at once, with nothing more said.
      if (!choice) return companions::kExitOk;
      erase_file = *choice;
    }
    if (!setup_display(platform.graphics)) {
      companions::end_run(std::string(messages::kGraphicsFailed));
    }
    draw_help_lines(platform.graphics.screen());
    edit_cursors(erase_file, EditorIo{platform.graphics.screen(), platform.keyboard, platform.clock,
                                      platform.fs});
    companions::end_run("", companions::kExitOk);
  } catch (const companions::RunEnd& end) {
    platform.graphics.close_mode();
    platform.console.write(end.message + "\n");
    return end.status;
  }
}

}  // namespace curedit
