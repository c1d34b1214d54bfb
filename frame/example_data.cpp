// The example data line; see example_data.h.
#include "frame/example_data.h"

#include "common/fill.h"
#include "dosfs/host_text.h"
#include "dosfs/program_files.h"

namespace frame {
namespace {

// The name in braces must match the "path" key that example_data_line passes to fill.
constexpr std::string_view kExampleData = "An example data directory to copy and start in: {path}";

}  // namespace

std::optional<std::string> example_data_line() {
  std::optional<std::filesystem::path> examples = dosfs::example_data_directory();
  // Without an example directory the caller gets nullopt, not a line with an empty path.
  if (!examples) return std::nullopt;
  return companions::fill(kExampleData, {{"path", dosfs::path_text(*examples)}});
}

}  // namespace frame
