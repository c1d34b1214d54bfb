// Every fixed text that OKAPIX prints, one whole message a constant, its
// holes named in braces and filled by companions::fill (common/fill.h). A
// text is printed as a message line (followed by one line feed); those that
// begin with "\n" leave an empty line above, as the DOS program did. The
// texts of the DOS program are kept byte for byte inside their messages.
#pragma once

#include <string_view>

namespace okapix::messages {

inline constexpr std::string_view kVersion = "OKAPIX, VERSION 2.0";

inline constexpr std::string_view kUsage[] = {
    "\nUse of this program:",
    "OKAPIX <name of the '.per' file to process (without extension)>",
    "for help, type: OKAPIX ?\n",
};

inline constexpr std::string_view kHelp[] = {
    "OKAPIX: personal files and colour charts for TABULON",
    "The software TABULON can be used with personnal files. For that, the user",
    "has to creat an ASCII file which contains Asymb of the nucleus, then the",
    "text corresponding to that nucleus.",
    "",
    "When a personnal file is too big, the time for searching a nucleus can be",
    "long. This program creats a second file useful to speed up the searching.",
    "",
    "To get an optimized speed, it is asked to write the personnal file by",
    "increasing A.",
};

// Neither personal\NAME.per nor {file}, personal\NAME.cmp, exists.
inline constexpr std::string_view kDoesNotExist = "{file} DOESN'T EXIST...";

// Personal-file scanner and index file. A read that breaks a rule ends the
// scan with its number, {line}.
inline constexpr std::string_view kScanningFile = "\nSCANNING FILE...";
inline constexpr std::string_view kLineTooLong = "\nLINE TOO LONG, ERREUR IN LINE {line}";
inline constexpr std::string_view kUnknownSymbol = "\nUNKNOWN SYMBOL, ERREUR IN LINE {line}";
inline constexpr std::string_view kErrorInLine = "ERREUR IN LINE {line}";
inline constexpr std::string_view kNoInterestingData = "NO INTERESTING DATA IN THIS FILE";
inline constexpr std::string_view kNotSorted =
    "\nWARNING: This file is not sorted by increasing A.";
inline constexpr std::string_view kSortedFaster = "Sorted files are faster.";
inline constexpr std::string_view kCreatingFat = "CREATING .FAT FILE, please wait...";
inline constexpr std::string_view kScanningFinished = "SCANNING FINISHED";

// Why a line breaks a rule, in words: the line that follows the DOS
// program's message, which names the line alone. {line} and {file} name it.
// A line with "$(" or "$T(" ({marker}, the first of them) but no ")".
inline constexpr std::string_view kWhyNoParenthesis =
    "Line {line} of {file} holds \"{marker}\" but no \")\": the closing parenthesis is missing (a "
    "line with \"$(\" or \"$T(\" needs one, as in \"$(60 Co) Cobalt-60\").";
// A line of {length} bytes, its line end included; or, where OKAPIX read no
// further, of {length} bytes or more. {text_most} and {most} are the limits,
// {text_visible} and {visible} what they leave before CR LF.
inline constexpr std::string_view kWhyLineTooLong =
    "Line {line} of {file} is {length} bytes long with its line end: a line that begins with "
    "\"$T(\" may be {text_most} bytes long at most, any other {most} ({text_visible} and {visible} "
    "characters before CR LF).";
inline constexpr std::string_view kWhyLineFarTooLong =
    "Line {line} of {file} is {length} bytes long or more: a line that begins with \"$T(\" may be "
    "{text_most} bytes long at most, any other {most} ({text_visible} and {visible} characters "
    "before CR LF).";
// An entry's header line in which no element symbol is found: none after
// the mass number; {symbol}, no symbol at all; a symbol of element {z},
// past the last of the element patterns; lawrencium as Lr; or a known
// symbol written otherwise than the patterns read it.
inline constexpr std::string_view kWhyNoSymbol =
    "Line {line} of {file} names no element after its mass number: an entry begins with the mass "
    "number, one blank, the symbol and \")\", as in \"$(60 Co)\".";
inline constexpr std::string_view kWhyNotASymbol =
    "Line {line} of {file} names \"{symbol}\", which is no element symbol: TABULON knows the "
    "elements from H to Mt, and writes lawrencium Lw.";
inline constexpr std::string_view kWhyPastMeitnerium =
    "Line {line} of {file} names {symbol}, element {z}: TABULON knows the elements up to "
    "meitnerium (Mt, 109).";
inline constexpr std::string_view kWhyLawrencium =
    "Line {line} of {file} names {symbol}: TABULON writes lawrencium Lw, as in \"$(262 Lw)\".";
inline constexpr std::string_view kWhySymbolForm =
    "Line {line} of {file} names {symbol}, but not as OKAPIX reads it: one blank after the mass "
    "number, then the symbol, then \")\" right after it, as in \"$(60 Co)\".";
// A line whose byte {at} is a zero byte, behind which the rules see nothing
// of the line (but its length), where the rest would have held what they ask.
inline constexpr std::string_view kWhyZeroByte =
    "Line {line} of {file} holds a zero byte, its byte {at}, and OKAPIX reads a line only up to "
    "one: what stands before it breaks the rules of a line with \"$(\" or \"$T(\".";
// An entry's header line whose mass number, {number} as the line writes
// it, is missing, below 1, or past {most}.
inline constexpr std::string_view kWhyNoMassNumber =
    "Line {line} of {file} holds no mass number after \"$(\": an entry begins like \"$(60 "
    "Co)\".";
inline constexpr std::string_view kWhyMassNumberBelowOne =
    "Line {line} of {file} gives the mass number {number}: a mass number is 1 at least.";
inline constexpr std::string_view kWhyMassNumberPastIndex =
    "Line {line} of {file} gives the mass number {number}, past {most}, the last one that an "
    "index file holds.";

// Conditions that the DOS program never reported; each names its file. The
// system's reason follows in brackets where one is known (failure.h).
inline constexpr std::string_view kCannotWrite = "ERROR: CANNOT WRITE THE FILE {file}";
inline constexpr std::string_view kCannotRead = "ERROR: CANNOT READ THE FILE {file}";
inline constexpr std::string_view kChangedWhileRead =
    "ERROR: CANNOT READ THE FILE {file} (IT CHANGED WHILE IT WAS READ)";
inline constexpr std::string_view kCannotWriteOutput = "ERROR: CANNOT WRITE THE STANDARD OUTPUT";
// A failure that no other message foresees, and {what} it says.
inline constexpr std::string_view kUnforeseen = "ERROR: {what}";
// An output that is one of the run's inputs (through a link).
inline constexpr std::string_view kSameFile =
    "ERROR: {output} IS THE FILE {input} ITSELF, WHICH IT WOULD WRITE OVER";
// A run stopped by a signal ({signal}: SIGINT, ...) before its output took
// the place of the old file {output}, or where there was no older file.
inline constexpr std::string_view kStoppedKept =
    "RUN STOPPED BY {signal}: {output} IS KEPT AS IT WAS";
inline constexpr std::string_view kStoppedNothing = "RUN STOPPED BY {signal}: NO FILE WAS CHANGED";
// POS of the index file is a signed 32-bit offset; {offset} is the first
// entry's that it cannot hold.
inline constexpr std::string_view kEntryTooFar =
    "ERROR: {file} HAS AN ENTRY AT BYTE {offset}, PAST THE 2147483647 THAT A .FAT FILE CAN ADDRESS";

// Colour-chart compiler: reference tables, format test, header pass and
// assignment pass. {line} is the number of the source's line.
inline constexpr std::string_view kCol2NotFound = "FILE Col2.if1 NOT FOUND";
inline constexpr std::string_view kTooFewMemory = "Too Few Memory To Run OKAPIX";
inline constexpr std::string_view kFatNotFound = "FAT.IF1 NOT FOUND";
inline constexpr std::string_view kTestingFile = "\nPlease wait, Testing File...";
inline constexpr std::string_view kLayoutMismatch =
    "The file doesn't correspond to the format needed...  Please see MANUAL.";
inline constexpr std::string_view kExpectedHeaderLine =
    "Error in line {line} => I should have found a line starting with '-'\nand a text in it (or "
    "nothing). There must be 6 lines like this \n(See documentation for more informations).";
// The k-th line of the colours, then of the legend texts, lacks the digit
// {digit}, k.
inline constexpr std::string_view kExpectedColour =
    "Error in line {line} => I should have found: {digit} 'any color'";
inline constexpr std::string_view kExpectedText =
    "Error in line {line} => I should have found: {digit} 'any text'";
inline constexpr std::string_view kCreatingBin = "\nCreating .BIN File ...";

// Why the fixed block of a chart source fails the test, the line after the
// DOS program's message: the source ({file}) ends after {count} of its
// {lines} lines; line {line} stands where header line {k} of {headers}, or
// colour line or legend line {k} of {classes}, should be. Every count leaves
// out the lines that the reader skips.
inline constexpr std::string_view kWhySourceEnds =
    "{file} ends after {count} of the {lines} lines of its fixed block ({headers} header lines, a "
    "title, {classes} colour lines, {classes} legend lines); lines that begin with \"*\" and lines "
    "of 2 bytes or fewer are skipped.";
inline constexpr std::string_view kWhyHeaderLine =
    "Line {line} of {file} stands where header line {k} of {headers} should be, and does not "
    "begin with \"-\"; lines that begin with \"*\" and lines of 2 bytes or fewer (\"-\" and a lone "
    "LF among them) are skipped.";
inline constexpr std::string_view kWhyColourLine =
    "Line {line} of {file} stands where colour line {k} of {classes} should be, after the "
    "{headers} header lines and the title, and holds no digit {k}; lines that begin with \"*\" and "
    "lines of 2 bytes or fewer are skipped.";
inline constexpr std::string_view kWhyLegendLine =
    "Line {line} of {file} stands where legend line {k} of {classes} should be, after the colour "
    "lines, and holds no digit {k}; lines that begin with \"*\" and lines of 2 bytes or fewer are "
    "skipped.";
// After the unknown colour of colour line {k}: the {colours} of the table.
inline constexpr std::string_view kWhyUnknownColour =
    "Line {line} of {file}, colour line {k}, names none of the colours, which are {colours}, in "
    "any letter case.";
// {line} is the colour line, in capitals, with its own line end.
inline constexpr std::string_view kUnknownColour = "\n\n{line} => I don't know this color.";
inline constexpr std::string_view kCol2Gone = "FILE Col2.if DOESN'T EXIST";
// The legacy line names the wrong folder; the line after it names the file.
inline constexpr std::string_view kNoCheckFile =
    "IFILES\\CHECK.IF1 NOT PRESENT ON DISK...\n"
    "There is no file Refdata\\Check.if1: its bytes 2 and 3 end every chart file (the line "
    "above, TABULON's own, says IFILES).";
inline constexpr std::string_view kAssignedCount = "\n\nNombre de noyaux traites: {count}";
inline constexpr std::string_view kChartFinished = "\n\nSCANNING FINISHED....";

// Limits of the chart file that the DOS program never tested.
inline constexpr std::string_view kTooManyStates =
    "ERROR: Refdata\\Col2.if1 HOLDS {states} NUCLIDE STATES, BUT A .BIN FILE HAS ROOM FOR {most} "
    "AT MOST";
// Reference tables that hold nothing would give an empty chart.
inline constexpr std::string_view kNoNuclideStates =
    "ERROR: THE FILE Refdata\\Col2.if1 HOLDS NO NUCLIDE STATE (ONE RECORD IS {size} BYTES)";
inline constexpr std::string_view kNoMassIndex =
    "ERROR: THE FILE Refdata\\Fat.if1 HOLDS NO ENTRY (ONE ENTRY IS {size} BYTES)";
inline constexpr std::string_view kTextsTooLong =
    "ERROR: THE TEXTS OF {file} PASS THE 64 KiB THAT A .BIN FILE CAN ADDRESS, AT LINE {line}; "
    "SHORTER TEXTS OR FEWER DATA LINES WILL FIT";
inline constexpr std::string_view kCheckTooShort =
    "ERROR: THE FILE Refdata\\Check.if1 IS TOO SHORT (IT NEEDS {size} BYTES AT LEAST)";

}  // namespace okapix::messages
