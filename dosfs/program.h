// The running program's own file, so that a program finds what was
// installed beside it (its data in ../share, or in its own folder).
#pragma once

#include <filesystem>

namespace dosfs {

// The absolute path of the running program's executable file; empty where
// the system does not tell.
std::filesystem::path program_path();

}  // namespace dosfs
