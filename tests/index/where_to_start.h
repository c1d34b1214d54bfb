// The lines OKAPIX adds after the message of a failed run, when it was not
// started in a data directory: as the tests expect them for a directory.
#pragma once

#include <filesystem>
#include <string>

namespace okapix_testing {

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
