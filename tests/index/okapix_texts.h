// Texts of OKAPIX as the tests expect them: the banner and the usage block,
// and the lines it adds after the message of a failed run when it was not
// started in a data directory.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace okapix_testing {

inline const std::string kBanner = "OKAPIX, VERSION 2.0\n";
inline const std::string kUsage =
    "\nUse of this program:\n"
    "OKAPIX <name of the '.per' file to process (without extension)>\n"
    "for help, type: OKAPIX ?\n\n";

// Whether the programs under test are the Windows build, run under wine
// (COMPANIONS_UNDER_WINE=1).
inline bool under_wine() {
  const char* wine = std::getenv("COMPANIONS_UNDER_WINE");
  return wine != nullptr && std::string_view(wine) == "1";
}

// The data directory as the program under test prints it: under wine a
// Windows program sees the Linux root as Z:.
inline std::string shown_directory(const std::filesystem::path& directory) {
  std::string text = std::filesystem::canonical(directory).string();
  if (under_wine()) {
    for (char& c : text) c = c == '/' ? '\\' : c;
    text = "Z:" + text;
  }
  return text;
}

inline std::string no_personal_folder_line(const std::filesystem::path& directory) {
  return "There is no folder personal in " + shown_directory(directory) +
         ": OKAPIX is started in TABULON's data directory, the one that holds personal, IFILES "
         "and Refdata.\n";
}

// After "personal\NAME.cmp DOESN'T EXIST..." in a directory with a personal
// folder; base is "personal\NAME".
inline std::string neither_file_line(const std::filesystem::path& directory,
                                     const std::string& base) {
  return "There is neither " + base + ".per nor " + base + ".cmp in " + shown_directory(directory) +
         ": OKAPIX NAME indexes the personal file NAME.per of the folder personal, or compiles "
         "the chart source NAME.cmp there when there is no NAME.per.\n";
}

inline std::string no_refdata_folder_line(const std::filesystem::path& directory) {
  return "There is no folder Refdata in " + shown_directory(directory) +
         ": a colour chart is compiled against TABULON's reference tables Refdata\\Col2.if1, "
         "Refdata\\Fat.if1 and Refdata\\Check.if1.\n";
}

}  // namespace okapix_testing
