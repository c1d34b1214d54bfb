// The files that come with the programs; see program_files.h.
#include "dosfs/program_files.h"

#include <system_error>

#include "platform.h"

namespace dosfs {

std::filesystem::path program_path() { return platform::program_path(); }

std::optional<std::filesystem::path> example_data_directory() {
  const std::filesystem::path program = program_path();
  if (program.empty()) return std::nullopt;
  // COMPANIONS_EXAMPLE_DATA: the directory relative to the programs' own,
  // set by the build from the install layout.
  std::error_code error;
  std::filesystem::path directory =
      std::filesystem::weakly_canonical(program.parent_path() / COMPANIONS_EXAMPLE_DATA, error);
  if (error || !std::filesystem::is_directory(directory, error)) return std::nullopt;
  return directory.make_preferred();
}

}  // namespace dosfs
