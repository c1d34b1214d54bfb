// The nuclide table as the programs use it: found where it was installed
// (or where the user says), read through the file layer, decoded
// (formats/nuclide_table.h) and looked up by nuclide state.
//
// Without a file given, a program looks for the table, in this order, at
//   PROGRAM_DIR/../share/tabulon-companions/nuclides.csv
//     (an install under a prefix, the Debian package, the build tree)
//   PROGRAM_DIR/nuclides.csv
//     (the Windows archive, or any copy of the programs with the table
//     beside them)
// where PROGRAM_DIR is the folder of the running program's file.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "dosfs/file.h"
#include "formats/nuclide_table.h"

namespace nuclides {

using formats::NuclideProperties;

inline constexpr std::string_view kTableFileName = "nuclides.csv";
// Where an install puts the table, below its prefix.
inline constexpr std::string_view kInstalledTableFolder = "share/tabulon-companions";

class NuclideTable {
 public:
  NuclideTable() = default;
  // REQUIRES: no two states of the same Z, N and state (the decoder sees
  // to it).
  explicit NuclideTable(std::vector<NuclideProperties> states);

  // In the table's order: by A, then Z, then state.
  const std::vector<NuclideProperties>& states() const { return states_; }
  // The state of these numbers, or nullptr when the table has none.
  const NuclideProperties* find(int z, int n, int state) const;

 private:
  std::vector<NuclideProperties> states_;
  std::map<std::tuple<int, int, int>, std::size_t> index_;  // by Z, N and state
};

// The places where the program whose file is program looks for the table,
// in order (see above); none when program is empty.
std::vector<std::filesystem::path> installed_table_paths(const std::filesystem::path& program);

struct LoadedTable {
  NuclideTable table;
  std::filesystem::path path;  // the file read (or refused)
  std::string error;           // empty when the table was read, else the message
};

// Reads the table in the file at path, a path of this system (a relative
// one is taken below fs.root()). The message of a failure names the file
// as given: "cannot read the nuclide table x.csv (No such file or
// directory)", "x.csv, line 7, column Z: 'q' is not a whole number ...".
LoadedTable load_table(dosfs::FileSystem& fs, const std::filesystem::path& path);

// The table in the file given, or, without one, the installed table: the
// first of installed_table_paths(dosfs::program_path()) that exists.
LoadedTable load_table(dosfs::FileSystem& fs, const std::optional<std::filesystem::path>& given);

}  // namespace nuclides
