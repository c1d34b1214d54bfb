// The names of the temporaries and the removal of dead ones; see
// temporary_files.h.
#include "dosfs/temporary_files.h"

#include <algorithm>
#include <random>
#include <system_error>

#include "dosfs/platform.h"

namespace dosfs {

std::string temporary_prefix(const std::filesystem::path& target) {
  std::string prefix = ".";
  // At most 64 bytes of the name, never part of a character.
  const std::string name = platform::text_of_path(target.filename());
  std::size_t size = std::min<std::size_t>(name.size(), 64);
  while (size > 0 && size < name.size() &&
         (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80) {
    --size;
  }
  prefix.append(name, 0, size);
  prefix.append(".tmp-");
  return prefix;
}

std::string unique_suffix() {
  static unsigned attempt = 0;
  static std::mt19937_64 random{std::random_device{}()};
  return std::to_string(platform::process_id()) + "-" + std::to_string(++attempt) + "-" +
         std::to_string(random() % 1000000000u);
}

bool is_temporary_name(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return false;
  std::string_view suffix = name.substr(prefix.size());
  for (int number = 0; number < 3; ++number) {
    if (number > 0) {
      if (!suffix.starts_with('-')) return false;
      suffix.remove_prefix(1);
    }
    std::size_t digits = 0;
    while (digits < suffix.size() && digits < 20 && suffix[digits] >= '0' &&
           suffix[digits] <= '9') {
      ++digits;
    }
    if (digits == 0) return false;
    suffix.remove_prefix(digits);
  }
  return suffix.empty();
}

void remove_dead_temporaries(const std::filesystem::path& dir, std::string_view prefix) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (is_temporary_name(platform::text_of_path(it->path().filename()), prefix)) {
      platform::remove_if_dead(it->path());
    }
  }
}

}  // namespace dosfs
