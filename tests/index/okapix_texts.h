// Texts of OKAPIX as the tests expect them: the banner and the usage block,
// and the lines it adds after the message of a failed run when it was not
// started in a data directory.
#pragma once

#include <filesystem>
#include <string>

namespace okapix_testing {

inline const std::string kBanner = "OKAPIX, VERSION 2.0\n";
inline const std::string kUsage =
    "\nUse of this program:\n"
    "OKAPIX <name of the '.per' file to process (without extension)>\n"
    "for help, type: OKAPIX ?\n\n";

inline std::string no_personal_folder_line(const std::filesystem::path& directory) {
  return "There is no folder personal in " + std::filesystem::canonical(directory).string() +
         ": OKAPIX is started in TABULON's data directory, the one that holds personal, IFILES "
         "and Refdata.\n";
}

inline std::string no_refdata_folder_line(const std::filesystem::path& directory) {
  return "There is no folder Refdata in " + std::filesystem::canonical(directory).string() +
         ": a colour chart is compiled against TABULON's reference tables Refdata\\Col2.if1, "
         "Refdata\\Fat.if1 and Refdata\\Check.if1.\n";
}

}  // namespace okapix_testing
