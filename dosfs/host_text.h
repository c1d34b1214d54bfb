// Text that passes between the programs and the system: the arguments of the
// command line and the names of files. The programs hold both as UTF-8 text
// on every system (where a system holds bytes, the bytes as they are); the
// system's own form, the UTF-16 of Windows, is made here and nowhere else,
// so that a name outside the system's code page is read, shown and opened
// as it was typed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dosfs {

// The arguments of main, the program's name left out, as UTF-8. On Windows
// they are taken from the wide command line, not from argv, whose text the
// system has put into its code page.
std::vector<std::string> command_line_arguments(int argc, char** argv);

// The host path that the UTF-8 text names, and the UTF-8 text of a host
// path. A name of the file system that is no Unicode text (a lone surrogate
// of UTF-16) comes back from its text as it was.
std::filesystem::path host_path(std::string_view text);
std::string path_text(const std::filesystem::path& path);

}  // namespace dosfs
