// Every fixed text that curedit prints or draws, in one place.
#pragma once

#include <string_view>

namespace curedit::messages {

// The start-up dialog, printed when a cursor file exists already. The menu
// and the prompt end without a line feed, so that the answer is typed
// behind "YOUR CHOICE: ".
inline constexpr std::string_view kFileExists = "THE FILE 'CURSOR.IF0' ALREADY EXIST !!\n";
inline constexpr std::string_view kMenu =
    "\n\n\n0:EXIT\n\n1:ERASE LAST FILE AND CONTINUE\n\n2:KEEP LAST FILE AND ADD CURSORS";
inline constexpr std::string_view kPrompt = "\n\nYOUR CHOICE: ";

// Message lines of the program's ends (a line feed is added).
inline constexpr std::string_view kGraphicsFailed = "ERROR: GRAPHICAL INITIALISATION FAILED";
inline constexpr std::string_view kFileError = "ERROR WITH THE FILE 'CURSOR.IF0'";

// The two help lines at the top of the graphics screen.
inline constexpr std::string_view kHelpLine1 = "[ECHAP]:Out, [ENTER]:Accept, [SPACE]:Plot";
inline constexpr std::string_view kHelpLine2 =
    "[C]:Clear point, [0..5]:Choose color, [ARROWS]:direction";

}  // namespace curedit::messages
