// Every fixed text that chartview's command line prints, in one place: one
// whole message a constant, its holes named in braces and filled by
// companions::fill (common/fill.h), the reasons of a refused file among them
// (filled by the check that finds them: chart_file.cpp, cursor_file.cpp,
// notes.cpp, chart_picture.cpp). What an encoder gives as its reason is the
// encoder's.
#pragma once

#include <cstdint>
#include <string_view>

namespace viewer::messages {

// The usage, printed line by line on standard error for bad arguments.
inline constexpr std::string_view kUsage[] = {
    "Use of this program:",
    "chartview <name of the '.bin' chart file in personal (without extension)>",
    "chartview [--html | --svg] NAME [--n FROM-TO] [--z FROM-TO] [--cell PIXELS] [-o FILE]",
    "chartview --cursors",
    "for help, type: chartview --help",
};

// chartview --help (also -h and ?), printed line by line.
inline constexpr std::string_view kHelp[] = {
    "chartview: PNG pictures of TABULON's chart files and cursor file",
    "",
    "chartview NAME         draws the chart file personal\\NAME.bin as personal\\NAME.png",
    "chartview --html NAME  writes the chart as a page to explore, personal\\NAME.html",
    "chartview --svg NAME   writes the chart as a vector drawing, personal\\NAME.svg",
    "chartview --cursors    draws the cursor file IFILES\\cursor.if0 as IFILES\\cursor.png",
    "chartview --help       shows this text (also -h and ?)",
    "chartview --version    shows the version",
    "",
    "Options for a chart:",
    "  --n FROM-TO     only the columns N = FROM to TO (0-255; one number for one column)",
    "  --z FROM-TO     only the rows Z = FROM to TO",
    "  --cell PIXELS   cells this many pixels wide (3-200; the default fits the chart",
    "                  into about 1500 x 1100 pixels, cells of 9 to 39 pixels)",
    "  -o FILE         write to FILE, a path of this system (as the shell takes it),",
    "                  instead of the file in personal (or IFILES for --cursors);",
    "                  a name ending in .png, .svg or .html (.htm) gives that kind",
    "                  of picture; -o - writes the picture to standard output",
    "",
    "Start it in TABULON's data directory, the one that holds personal, IFILES and",
    "Refdata. It reads personal\\NAME.bin with Refdata\\Col2.if1, or",
    "IFILES\\cursor.if0, and writes only the one output file. NAME is given without",
    "extension or folder; letter case does not matter, in NAME and in the folders'",
    "names (personal, PERSONAL and Personal are one folder, as on DOS).",
    "",
    "The chart picture draws the nuclide states of Refdata\\Col2.if1 in TABULON's",
    "16 colours: N to the right, Z upwards, a cell per ground state in the colour",
    "of its legend entry (grey when none was assigned), an assigned first isomer",
    "as a smaller square inside its ground state's cell. The magic numbers are",
    "marked along the axes; the title, the six header texts and the legend with",
    "its nine colours stand in empty corners of the chart or beside it.",
    "Numbers every 10 run along the top and the right, the element symbols beside",
    "the Z axis, a thin line where N = Z. Cells of 39 pixels and more show their",
    "mass number and element, cells of about 80 pixels and more the chart's text.",
    "Bytes above 127 in the texts are code page 437, as TABULON shows them (230",
    "is the micro sign), in the picture, the drawing and the page alike.",
    "",
    "The page (--html) is one file that opens from disk in a browser and fetches",
    "nothing. Hover or click a nuclide to read what the nuclide table and the",
    "chart say about it: half-life, spin and parity, every decay mode with its",
    "intensity and daughter, mass excess, excitation energy, abundance, year of",
    "discovery (values from systematics marked), its parents and the chain of its",
    "main decays, its legend entry and the chart's text. Type a nuclide into the",
    "search box (Sn-120, 120Sn, sn120, Z=50 N=70); the arrow keys move, m steps",
    "through a nuclide's states, d goes to the main daughter, p to the first",
    "parent, + and - zoom, Esc leaves the search box, ? lists the keys; drag or",
    "one finger pans, the wheel or two fingers zoom; click a legend entry to",
    "highlight its nuclides. A palette for colour-blind readers and marks in the",
    "cells; Save writes the view as SVG or PNG and the chart's states as CSV. On a",
    "phone the panel goes under the chart; printed, the toolbar goes.",
    "personal\\NAME.html#Sn-120 opens at Sn-120, and the address keeps the view",
    "(#Sn-120&zoom=8&at=70,50), so a link opens the same.",
    "For scripts: every nuclide is an SVG rect with data-z, data-n and data-state",
    "(0 ground state, 1 isomer), the selected one has the class selected, the",
    "element with id info describes it, and the fragment names it.",
    "",
    "Options for the page:",
    "  --data FILE     the nuclide table to take the properties from, a path of",
    "                  this system, instead of the one installed with the programs",
    "                  (NUBASE2020, share/tabulon-companions/nuclides.csv)",
    "  --no-data       the page without the nuclide table: what the chart says only",
    "  --notes PERSONAL  the entries of your personal file personal\\PERSONAL.per",
    "                  in the panel of each nuclide (those that name its element",
    "                  first), and its words in the search box; found through",
    "                  personal\\PERSONAL.fat as TABULON finds them, which must be",
    "                  OKAPIX's index of the file as it is now (run OKAPIX PERSONAL)",
    "",
    "The cursor picture shows every cursor of the file magnified and at its true",
    "size, numbered in file order from 1, in curedit's colours.",
    "",
    "A file that is not laid out as OKAPIX or curedit writes it is refused with one",
    "line naming the file and what is wrong, and no picture is written. An output",
    "is written complete or not at all; an older file of its name stays until then.",
    "Errors and this help's short form go to standard error, the line that reports",
    "a written file to standard output.",
    "",
    "Exit status: 0 picture written or help shown; 1 a file missing or refused, or",
    "the picture not written; 2 bad arguments.",
};

// A failed run prints one line that names the {file} and what is wrong with
// it: the {reason} of a check that refused it, or what could not be done,
// followed by the system's reason in brackets.
inline constexpr std::string_view kRefused = "ERROR: {file}: {reason}";
inline constexpr std::string_view kFileNotFound = "ERROR: {file}: file not found";
inline constexpr std::string_view kCannotBeOpened = "ERROR: {file}: cannot be opened";
inline constexpr std::string_view kCannotBeRead = "ERROR: {file}: cannot be read";
inline constexpr std::string_view kCannotBeWritten = "ERROR: {file}: cannot be written";
inline constexpr std::string_view kCannotBeMade = "ERROR: {file}: cannot be made";
// Follows kFileNotFound when the data directory has no {folder} of the file.
inline constexpr std::string_view kNoFolder =
    "There is no folder {folder} here: start chartview in TABULON's data\n"
    "directory, the one that holds personal, Refdata and IFILES.";
inline constexpr std::string_view kTooLittleMemory = "ERROR: too little memory to draw the picture";
// A failure that no other message foresees, and {what} it says.
inline constexpr std::string_view kUnforeseen = "ERROR: {what}";
// A run stopped by a signal ({signal}: SIGINT, ...) before its output took
// the place of the old file {output}, or where there was no older file.
inline constexpr std::string_view kStoppedKept =
    "ERROR: stopped by {signal}: {output} is kept as it was";
inline constexpr std::string_view kStoppedNothing =
    "ERROR: stopped by {signal}: no file was changed";
inline constexpr std::string_view kCannotWriteOutput = "ERROR: cannot write the standard output";
// "chartview --version".
inline constexpr std::string_view kVersionLine = "chartview {version}";

// An index {file} that is missing, older than its personal file or not the
// one of the personal file as it is now (the {reason}): OKAPIX makes it
// from personal\{name}.per.
inline constexpr std::string_view kIndexNotFound =
    "ERROR: {file}: file not found; run OKAPIX {name} first";
inline constexpr std::string_view kIndexOlder =
    "ERROR: {file}: is older than {personal}; run OKAPIX {name} first";
inline constexpr std::string_view kIndexRefused =
    "ERROR: {file}: {reason}; run OKAPIX {name} first";

// The {reason} of a refused Refdata\Col2.if1 or chart file: no whole
// record of {size} bytes, more nuclide states than a chart file's positions
// reach ({most}), a chart file of another size than the states of {col2}
// take; a legend entry or a {slot} (kSlot) that holds what no chart file
// holds.
inline constexpr std::string_view kNoNuclideState =
    "no nuclide state: it holds no whole record of {size} bytes";
inline constexpr std::string_view kTooManyStates =
    "{count} nuclide states are more than a chart file holds ({most} at most)";
inline constexpr std::string_view kChartTooSmall =
    "{size} bytes are too few for the {states} nuclide states of {col2}: its chart file has at "
    "least {smallest} bytes";
inline constexpr std::string_view kChartTooLarge =
    "{size} bytes are more than a chart file holds ({most} at most)";
inline constexpr std::string_view kBadColourCode =
    "legend entry {entry} has the colour code {code}, not one of the palette's 0-{last}";
inline constexpr std::string_view kSlot = "slot {slot} (Z {z}, N {n}, state {state})";
inline constexpr std::string_view kBadLegendEntry =
    "{slot} has the legend entry {entry}, not 1-{last}";
inline constexpr std::string_view kOutsideTextArea =
    "{slot} points at offset {offset}, outside the text area (offsets {first} to {last})";
inline constexpr std::string_view kNoTextRecord =
    "{slot} points at offset {offset}, where no text record of 1-{most} characters ended by CR "
    "LF begins";

// The {reason} of a refused cursor file: its size, or what is wrong with a
// {cursor} (kCursorAt: its number, counted from 1, and its offset).
inline constexpr std::string_view kNotWholeCursors =
    "{size} bytes are not a whole number of {record}-byte cursor records";
inline constexpr std::string_view kCursorAt = "cursor {number} (at offset {offset})";
inline constexpr std::string_view kBadSizeWords =
    "{cursor} has the size words {width}, {height}, not {word}, {word} ({side} x {side} pixels)";
inline constexpr std::string_view kSixteenthPixel =
    "{cursor}, row {row}, plane {plane} sets a sixteenth pixel (a cursor is {side} wide)";
inline constexpr std::string_view kNotWholeRecord = "{cursor} is not a whole record";

// The {reason} of a refused personal file or index for the page's notes.
inline constexpr std::string_view kNotesTooLarge = "is larger than {mib} MiB, too much for a page";
inline constexpr std::string_view kNotAnIndex =
    "is not an index file as OKAPIX writes it ({size} bytes)";
inline constexpr std::string_view kNotTheIndex = "is not the index of {personal} as it is now";

// The {reason} of a chart picture that cannot be laid out.
inline constexpr std::string_view kPictureTooLarge =
    "the picture would be larger than {most} pixels on a side; choose smaller cells or a smaller "
    "part of the chart";

// The page cites the bundled nuclide table as kBundledTable. A table that
// cannot be read gives the reader's message ({reason}); one that was not
// given, where the bundled one cannot be found, names the way out.
inline constexpr std::string_view kBundledTable =
    "NUBASE2020, F.G. Kondev, M. Wang, W.J. Huang, S. Naimi and G. Audi, "
    "Chinese Physics C 45 (2021) 030001";
inline constexpr std::string_view kTableRefused = "ERROR: {reason}";
inline constexpr std::string_view kBundledTableRefused =
    "ERROR: {reason}, or --no-data for a page without it";

// The name of the output in messages when it is the standard output (-o -).
inline constexpr std::string_view kStandardOutput = "standard output";
// An output that is one of the run's inputs, before the usage.
inline constexpr std::string_view kSameFile =
    "chartview: {output} is the file {input} that it draws from: it would be written over";

// The lines that report a written output ({file}) and its size.
inline constexpr std::string_view kChartWritten =
    "{file} written: {width} x {height} pixels, {states} nuclide states, {assigned} of them "
    "assigned";
inline constexpr std::string_view kSheetWritten =
    "{file} written: {width} x {height} pixels, {cursors}";
// The count of cursors in those lines and in the sheet's caption, which
// names the cursor {file}.
inline constexpr std::string_view kOneCursor = "{count} cursor";
inline constexpr std::string_view kCursors = "{count} cursors";
inline constexpr std::string_view kSheetCaption = "{file}: {cursors}";
// A cursor file of more cursors than one picture holds ({most}).
inline constexpr std::string_view kTooManyCursors =
    "ERROR: {file}: {count} cursors are more than one picture holds ({most} at most)";
// The line printed before a cursor sheet of more than kLargeSheet cursors is
// drawn, {millions} its millions of pixels.
inline constexpr std::uint64_t kLargeSheet = 1000;
inline constexpr std::string_view kDrawing =
    "{file}: drawing {cursors}, a picture of {width} x {height} pixels ({millions} million); "
    "this takes a while";

// The command line's problems, each followed by the usage.
inline constexpr std::string_view kBadRange =
    "chartview: {option} takes FROM-TO, whole numbers from 0 to {most} with FROM not above TO";
inline constexpr std::string_view kBadCell =
    "chartview: --cell takes a width in pixels from {least} to {most}";
inline constexpr std::string_view kNoOutputName = "chartview: -o takes the name of a file";
inline constexpr std::string_view kBadNotesName =
    "chartview: --notes takes the name of a personal file in personal, without extension";
inline constexpr std::string_view kNoTableName = "chartview: --data takes the name of a file";
inline constexpr std::string_view kViewOfCursors =
    "chartview: --n, --z and --cell are for chart pictures";
// -o {file} names a {kind} of picture (kPngKind, ...) that the job does not
// write: not the cursor sheet's, or not the {other} that --html or --svg
// ({option}) writes.
inline constexpr std::string_view kSheetKind =
    "chartview: -o {file} names {kind}, but the cursor sheet is {other}";
inline constexpr std::string_view kOtherKind =
    "chartview: -o {file} names {kind}, but {option} writes {other}";
inline constexpr std::string_view kPngKind = "a PNG picture";
inline constexpr std::string_view kSvgKind = "an SVG drawing";
inline constexpr std::string_view kHtmlKind = "an HTML page";
inline constexpr std::string_view kNotesOffPage = "chartview: --notes is for the page (--html)";
inline constexpr std::string_view kTableOffPage =
    "chartview: --data and --no-data are for the page (--html)";
inline constexpr std::string_view kTableAndNoTable =
    "chartview: --data and --no-data do not go together";

}  // namespace viewer::messages
