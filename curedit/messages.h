// Every fixed text that curedit prints or draws, in one place: one whole
// message a constant, its holes named in braces and filled by
// companions::fill (common/fill.h).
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
// A failure of the cursor file: the legacy line, then on the next line what
// is wrong. The current directory has no folder IFILES (and the line of the
// example data directory follows where there is one):
inline constexpr std::string_view kNoCursorFolder =
    "ERROR WITH THE FILE 'CURSOR.IF0'\n"
    "There is no folder IFILES here: start curedit in TABULON's data directory, the one that "
    "holds IFILES.";
// What could not be done with the {file}; the system's reason follows in
// brackets.
inline constexpr std::string_view kCannotOpen =
    "ERROR WITH THE FILE 'CURSOR.IF0'\nCannot open {file}";
inline constexpr std::string_view kCannotWrite =
    "ERROR WITH THE FILE 'CURSOR.IF0'\nCannot write {file}";
inline constexpr std::string_view kCannotClose =
    "ERROR WITH THE FILE 'CURSOR.IF0'\nCannot close {file}";
// Records would be added to a file of {size} bytes, not a whole number of
// {record_size}-byte records.
inline constexpr std::string_view kNotWholeRecords =
    "ERROR WITH THE FILE 'CURSOR.IF0'\n"
    "{file} is {size} bytes long, not a whole number of {record_size}-byte records, so the "
    "cursors added to it would not line up. Answer 1 to empty it.";
// A failure that no other message foresees, and {what} it says.
inline constexpr std::string_view kUnforeseen = "ERROR: {what}";
// The line on standard error when standard output could not be written;
// the system's reason follows in brackets.
inline constexpr std::string_view kCannotWriteOutput = "curedit: cannot write the standard output";

// The command line: curedit takes no arguments but these.
inline constexpr std::string_view kUsage =
    "Usage: curedit\n"
    "       curedit --help | -h | --version\n"
    "Start it in TABULON's data directory. For help, type: curedit --help\n";

inline constexpr std::string_view kHelp =
    "curedit: paints TABULON's 15 x 15 cursor images and adds them to its cursor file\n"
    "\n"
    "curedit            opens the editor window\n"
    "curedit --help     shows this text (also -h)\n"
    "curedit --version  shows the version\n"
    "\n"
    "Start it in TABULON's data directory, the one that holds IFILES. Every accepted\n"
    "cursor is added as one 135-byte record to the cursor file IFILES\\cursor.if0.\n"
    "Paths are DOS paths below the current directory: the backslash separates, and\n"
    "letter case does not matter (ifiles/CURSOR.IF0 is the same file).\n"
    "\n"
    "When the cursor file exists, curedit first asks on the terminal: 0 exits,\n"
    "1 empties the file and continues, 2 keeps it and adds the new cursors; only\n"
    "the answer's first character counts. Two editors may add to one file at once:\n"
    "every accepted cursor of each ends in it as a whole record.\n"
    "\n"
    "Keys in the window:\n"
    "  arrow keys (also the keypad's), H P K M   move the cell up, down, left, right\n"
    "  Space                                     paint the cell in the current colour\n"
    "  c                                         clear the cell\n"
    "  0 1 2 3 4 5                               light green, light cyan, black,\n"
    "                                            dull red, yellow, white\n"
    "  Enter                                     add the cursor to the file, start a new one\n"
    "  Esc                                       close the file and quit (also Ctrl-C,\n"
    "                                            closing the window, SIGINT, SIGTERM)\n"
    "\n"
    "Exit status: 0 normal end, help or version shown; 1 no display\n"
    "(ERROR: GRAPHICAL INITIALISATION FAILED), or the cursor file could not be\n"
    "opened or written (ERROR WITH THE FILE 'CURSOR.IF0', then what failed and\n"
    "why), or cursors were to be added to a file that is not a whole number of\n"
    "records; 2 bad arguments.\n";
// "curedit --version".
inline constexpr std::string_view kVersionLine = "curedit {version}";

// The two help lines at the top of the graphics screen.
inline constexpr std::string_view kHelpLine1 = "[ECHAP]:Out, [ENTER]:Accept, [SPACE]:Plot";
inline constexpr std::string_view kHelpLine2 =
    "[C]:Clear point, [0..5]:Choose color, [ARROWS]:direction";

}  // namespace curedit::messages
