// The start-up, display set-up and end of curedit; see curedit.h.
#include "curedit.h"

#include <cerrno>

#include "common/fill.h"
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

std::string version_line() {
  return companions::fill(messages::kVersionLine, {{"version", companions::kVersion}});
}

namespace {

// What the start finds at the cursor file's path.
struct FoundFile {
  bool exists = false;
  std::int64_t size = -1;  // -1 where it cannot be read
  dosfs::Status refused;   // why it can be no cursor file at all
};

FoundFile look_for_cursor_file(dosfs::FileSystem& fs) {
  dosfs::File file = fs.open(kCursorFilePath, dosfs::OpenMode::kRead);
  if (file.is_open()) return {true, file.size(), {}};  // closed again as it goes
  // Only a file that is not there is absent: one that cannot be read (no
  // permission) is asked about, and its open for writing says what is wrong.
  // A directory, a pipe or a device can hold no cursors: refused at once.
  const dosfs::Status& status = file.status();
  if (status.error_number() == EISDIR || status.error_number() == dosfs::kNotRegularFile) {
    return {true, -1, status};
  }
  return {!dosfs::names_no_file(status.error_number()), -1, {}};
}

// Records added to a file that is not a whole number of them would stand
// off their places, and every later one with them.
void refuse_adding_to_broken_file(std::int64_t size) {
  const auto record_size = static_cast<std::int64_t>(formats::kCursorRecordSize);
  if (size < 0 || size % record_size == 0) return;
  companions::end_run(
      companions::fill(messages::kNotWholeRecords,
                       {{"file", kCursorFilePath}, {"size", size}, {"record_size", record_size}}));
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
    if (const FoundFile found = look_for_cursor_file(devices.fs); found.exists) {
      if (!found.refused.ok()) companions::end_run(file_error_message(devices.fs, found.refused));
      std::optional<bool> choice = ask_about_existing_file(devices.console);
      // Any answer but 1 and 2 ends the program at once, with nothing more said.
      if (!choice) return companions::kExitOk;
      erase_file = *choice;
      if (!erase_file) refuse_adding_to_broken_file(found.size);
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
