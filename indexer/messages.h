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

}  // namespace okapix::messages
