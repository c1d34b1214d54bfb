// The program curedit from start to end: the start-up dialog about an
// existing cursor file, the graphics display with the host's colours and
// the help lines, the editor, and the end of the run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices.h"
#include "dosfs/file.h"

namespace curedit {

struct PaletteChange {
  int entry;
  display::HardwareColour colour;
};

// The host's colours: the palette entries that differ from the EGA default,
// set in this order.
//   ENTRY  HARDWARE COLOUR  SHOWS AS
//   0      7                light grey, the background
//   12     0                black, the help text and paint colour "2"
//   13     28               dull red, paint colour "3"
inline constexpr PaletteChange kHostColours[] = {{0, 7}, {12, 0}, {13, 28}};

inline constexpr display::ColourCode kHelpTextColour = 12;

// Opens the graphics mode and sets the host's colours; false on failure.
bool setup_display(GraphicsDevice& graphics);

// Draws the two help lines, their top-left corners at (100, 5) and (100, 20).
void draw_help_lines(display::Framebuffer& screen);

// Asks on the console what to do with the existing cursor file: true to
// empty it, false to add to it, nullopt to end the program (answer 0, any
// other answer, or the end of input).
std::optional<bool> ask_about_existing_file(Console& console);

// What the command line asks for. curedit edits when it is given no
// argument; --help or -h, and --version, are answered before any file is
// looked at; anything else is a usage error.
enum class Request { kEdit, kHelp, kVersion, kBadArguments };
Request read_command_line(const std::vector<std::string_view>& arguments);

// "curedit " and the project's version.
std::string version_line();

// What a run of curedit works with: the devices and the files of the data
// directory.
struct Devices {
  Console& console;
  GraphicsDevice& graphics;
  Keyboard& keyboard;
  Clock& clock;
  dosfs::FileSystem& fs;
};

// Runs curedit and gives its exit status (common/run_end.h): kExitFatal
// after the graphics or the file error, kExitOk on every other end. Once the
// dialog is over, every end closes the display and prints one line: the
// message, or an empty line at the normal end.
int run_curedit(Devices devices);

}  // namespace curedit
