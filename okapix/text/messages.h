// Every fixed text that OKAPIX prints, in one place. A text is printed as a
// message line (followed by one line feed) unless its name ends in
// "_no_lf", which leaves the cursor on the same screen line.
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

inline constexpr std::string_view kDoesNotExist = " DOESN'T EXIST...";

// Personal-file scanner and index file.
inline constexpr std::string_view kScanningFile = "\nSCANNING FILE...";
inline constexpr std::string_view kLineTooLong_no_lf = "\nLINE TOO LONG, ";
inline constexpr std::string_view kUnknownSymbol_no_lf = "\nUNKNOWN SYMBOL, ";
inline constexpr std::string_view kErrorInLine = "ERREUR IN LINE ";
inline constexpr std::string_view kNoInterestingData = "NO INTERESTING DATA IN THIS FILE";
inline constexpr std::string_view kNotSorted =
    "\nWARNING: This file is not sorted by increasing A.";
inline constexpr std::string_view kSortedFaster = "Sorted files are faster.";
inline constexpr std::string_view kCreatingFat = "CREATING .FAT FILE, please wait...";
inline constexpr std::string_view kScanningFinished = "SCANNING FINISHED";

// Conditions that the DOS program never reported; each names its file.
inline constexpr std::string_view kCannotWrite = "ERROR: CANNOT WRITE THE FILE ";
inline constexpr std::string_view kCannotRead = "ERROR: CANNOT READ THE FILE ";
inline constexpr std::string_view kChangedWhileRead = " (IT CHANGED WHILE IT WAS READ)";
inline constexpr std::string_view kCannotWriteOutput = "ERROR: CANNOT WRITE THE STANDARD OUTPUT";
// An output that is one of the run's inputs (through a link): kSameFile_1,
// the output's name, kSameFile_2, the input's, kSameFile_3.
inline constexpr std::string_view kSameFile_1 = "ERROR: ";
inline constexpr std::string_view kSameFile_2 = " IS THE FILE ";
inline constexpr std::string_view kSameFile_3 = " ITSELF, WHICH IT WOULD WRITE OVER";
// A run stopped by a signal before its output took the place of the old
// file: "RUN STOPPED BY SIGINT: " and the output's name and kStoppedKept_3,
// or kStoppedNothing_2 where there was no older file.
inline constexpr std::string_view kStopped_1 = "RUN STOPPED BY ";
inline constexpr std::string_view kStoppedKept_3 = " IS KEPT AS IT WAS";
inline constexpr std::string_view kStoppedNothing_2 = ": NO FILE WAS CHANGED";
// POS of the index file is a signed 32-bit offset.
inline constexpr std::string_view kEntryTooFar_1 = "ERROR: ";
inline constexpr std::string_view kEntryTooFar_2 = " HAS AN ENTRY AT BYTE ";
inline constexpr std::string_view kEntryTooFar_3 =
    ", PAST THE 2147483647 THAT A .FAT FILE CAN ADDRESS";

// Colour-chart compiler: reference tables, format test, header pass and
// assignment pass. Texts named "_1", "_2", "_3" are the pieces of one
// message line, in that order, with a number or a path between them.
inline constexpr std::string_view kCol2NotFound = "FILE Col2.if1 NOT FOUND";
inline constexpr std::string_view kTooFewMemory = "Too Few Memory To Run OKAPIX";
inline constexpr std::string_view kFatNotFound = "FAT.IF1 NOT FOUND";
inline constexpr std::string_view kTestingFile = "\nPlease wait, Testing File...";
inline constexpr std::string_view kLayoutMismatch =
    "The file doesn't correspond to the format needed...  Please see MANUAL.";
inline constexpr std::string_view kErrorInLine_1 = "Error in line ";
inline constexpr std::string_view kExpectedHeaderLine_2 =
    " => I should have found a line starting with '-'\nand a text in it (or nothing). There "
    "must be 6 lines like this \n(See documentation for more informations).";
inline constexpr std::string_view kExpectedDigit_2 = " => I should have found: ";
inline constexpr std::string_view kAnyColour_3 = " 'any color'";
inline constexpr std::string_view kAnyText_3 = " 'any text'";
inline constexpr std::string_view kCreatingBin = "\nCreating .BIN File ...";
inline constexpr std::string_view kUnknownColour = " => I don't know this color.";
inline constexpr std::string_view kCol2Gone = "FILE Col2.if DOESN'T EXIST";
inline constexpr std::string_view kCheckNotPresent = "IFILES\\CHECK.IF1 NOT PRESENT ON DISK...";
// The line after it: the legacy text names the wrong folder.
inline constexpr std::string_view kNoCheckFile =
    "There is no file Refdata\\Check.if1: its bytes 2 and 3 end every chart file (the line "
    "above, TABULON's own, says IFILES).";
inline constexpr std::string_view kAssignedCount_1 = "\n\nNombre de noyaux traites: ";
inline constexpr std::string_view kChartFinished = "\n\nSCANNING FINISHED....";

// Limits of the chart file that the DOS program never tested.
inline constexpr std::string_view kTooManyStates_1 = "ERROR: Refdata\\Col2.if1 HOLDS ";
inline constexpr std::string_view kTooManyStates_2 =
    " NUCLIDE STATES, BUT A .BIN FILE HAS ROOM FOR ";
inline constexpr std::string_view kTooManyStates_3 = " AT MOST";
// Reference tables that hold nothing would give an empty chart.
inline constexpr std::string_view kNoNuclideStates_1 =
    "ERROR: THE FILE Refdata\\Col2.if1 HOLDS NO NUCLIDE STATE (ONE RECORD IS ";
inline constexpr std::string_view kNoMassIndex_1 =
    "ERROR: THE FILE Refdata\\Fat.if1 HOLDS NO ENTRY (ONE ENTRY IS ";
inline constexpr std::string_view kBytes_2 = " BYTES)";
inline constexpr std::string_view kTextsTooLong_1 = "ERROR: THE TEXTS OF ";
inline constexpr std::string_view kTextsTooLong_2 =
    " PASS THE 64 KiB THAT A .BIN FILE CAN ADDRESS, AT LINE ";
inline constexpr std::string_view kTextsTooLong_3 = "; SHORTER TEXTS OR FEWER DATA LINES WILL FIT";
inline constexpr std::string_view kCheckTooShort_1 =
    "ERROR: THE FILE Refdata\\Check.if1 IS TOO SHORT (IT NEEDS ";
inline constexpr std::string_view kCheckTooShort_2 = " BYTES AT LEAST)";

}  // namespace okapix::messages
