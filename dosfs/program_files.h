// The files that come with the programs, found from where the running
// program lies: installed, the example data directory is in the
// documentation beside bin/ (share/doc/PACKAGE/examples/data); unzipped on
// Windows, in examples\data beside the .exe.
//
// These looks pass no counted gate (fault_plan.h): they say where the files
// lie, and whatever is opened there passes it.
#pragma once

#include <filesystem>
#include <optional>

namespace dosfs {

// The absolute path of the running program's executable file; empty where
// the system does not tell. The nuclide table is found beside it.
std::filesystem::path program_path();

// The example data directory of this installation, when there is one (a
// program run from its build tree has none).
std::optional<std::filesystem::path> example_data_directory();

}  // namespace dosfs
