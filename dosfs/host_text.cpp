// The programs' text and the system's; see host_text.h.
#include "dosfs/host_text.h"

#include "platform.h"

namespace dosfs {

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  return platform::command_line(argc, argv);
}

std::filesystem::path host_path(std::string_view text) { return platform::path_of_text(text); }

std::string path_text(const std::filesystem::path& path) { return platform::text_of_path(path); }

}  // namespace dosfs
