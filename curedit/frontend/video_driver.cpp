// SDL video drivers that show nothing; see video_driver.h.
#include "video_driver.h"

#include <string_view>

#include "dosfs/dos_path.h"

namespace curedit::frontend {

namespace {

// A driver name matching neither entry here counts as showing a window. A match counts only if the
// requested list names that same driver, so asking for "dummy" does not admit "offscreen".
constexpr std::string_view kInvisibleDrivers[] = {"offscreen", "dummy"};

bool is_listed(std::string_view name, std::string_view list) {
  while (!list.empty()) {
    std::size_t comma = list.find(',');
    if (dosfs::equal_ignoring_case(list.substr(0, comma), name)) return true;
    if (comma == std::string_view::npos) break;
    // Drops the compared name and its comma: "x11,dummy" becomes "dummy" for the next pass.
    list.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

bool shows_a_window(const char* driver, const char* requested) {
  if (driver == nullptr) return false;
  for (std::string_view invisible : kInvisibleDrivers) {
    if (dosfs::equal_ignoring_case(driver, invisible)) {
      return requested != nullptr && is_listed(invisible, requested);
    }
  }
  return true;
}

}  // namespace curedit::frontend
