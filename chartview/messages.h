// Every fixed text that chartview's command line prints, in one place. The
// reasons of a refused file are made by the check that finds them
// (chart_file.cpp, cursor_file.cpp, chart_picture.cpp), with the numbers in
// them.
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

// A failed run prints one line: kError, the file's name, ": " and what is
// wrong with it, such as kFileNotFound or kCannotBeRead followed by the
// system's reason in parentheses.
inline constexpr std::string_view kError = "ERROR: ";
inline constexpr std::string_view kFileNotFound = "file not found";
inline constexpr std::string_view kCannotBeOpened = "cannot be opened";
inline constexpr std::string_view kCannotBeRead = "cannot be read";
inline constexpr std::string_view kCannotBeWritten = "cannot be written";
inline constexpr std::string_view kCannotBeMade = "cannot be made";
// Follows kFileNotFound when the data directory has no folder of the file:
// kNoFolder_1, the folder's name, kNoFolder_2.
inline constexpr std::string_view kNoFolder_1 = "There is no folder ";
inline constexpr std::string_view kNoFolder_2 =
    " here: start chartview in TABULON's data\n"
    "directory, the one that holds personal, Refdata and IFILES.";
// Follows those lines where the programs were installed with their example
// data directory; its path is added.
inline constexpr std::string_view kExampleData = "An example data directory to copy and start in: ";
inline constexpr std::string_view kTooLittleMemory = "ERROR: too little memory to draw the picture";
// A run stopped by a signal before its output took the place of the old
// file says so instead of the failure the stop made: kStopped_1, the
// signal's name, then ": " and the output's name and kStoppedKept_3, or
// kStoppedNothing_2 where there was no older file.
inline constexpr std::string_view kStopped_1 = "ERROR: stopped by ";
inline constexpr std::string_view kStoppedKept_3 = " is kept as it was";
inline constexpr std::string_view kStoppedNothing_2 = ": no file was changed";
inline constexpr std::string_view kCannotWriteOutput = "ERROR: cannot write the standard output";

// An index file that is missing or not the one of its personal file as it
// is now: the reason, then kRunOkapix_1, the name and kRunOkapix_2. One
// older than its personal file is kOlderThan and the personal file's name.
inline constexpr std::string_view kRunOkapix_1 = "; run OKAPIX ";
inline constexpr std::string_view kRunOkapix_2 = " first";
inline constexpr std::string_view kOlderThan = "is older than ";

// The page cites the bundled nuclide table as kBundledTable; where it
// cannot be found, kOrNoData follows the reader's message.
inline constexpr std::string_view kBundledTable =
    "NUBASE2020, F.G. Kondev, M. Wang, W.J. Huang, S. Naimi and G. Audi, "
    "Chinese Physics C 45 (2021) 030001";
inline constexpr std::string_view kOrNoData = ", or --no-data for a page without it";

// The name of the output in messages when it is the standard output (-o -).
inline constexpr std::string_view kStandardOutput = "standard output";
// An output that is one of the run's inputs, before the usage: kSameFile_1,
// the output's name, kSameFile_2, the input's, kSameFile_3.
inline constexpr std::string_view kSameFile_1 = "chartview: ";
inline constexpr std::string_view kSameFile_2 = " is the file ";
inline constexpr std::string_view kSameFile_3 = " that it draws from: it would be written over";

// The line that reports a written output: its name, kWritten and its size.
inline constexpr std::string_view kWritten = " written: ";
// The line printed before a cursor sheet of more than kLargeSheet cursors is
// drawn: its name, kDrawing_2, the count, kDrawing_3, its size in pixels,
// kDrawing_4, the millions of pixels, kDrawing_5.
inline constexpr std::uint64_t kLargeSheet = 1000;
inline constexpr std::string_view kDrawing_2 = ": drawing ";
inline constexpr std::string_view kDrawing_3 = ", a picture of ";
inline constexpr std::string_view kDrawing_4 = " (";
inline constexpr std::string_view kDrawing_5 = " million); this takes a while";

}  // namespace viewer::messages
