// Case-insensitive mapping of DOS paths; see dos_path.h.
#include "dos_path.h"

#include <system_error>

#include "platform.h"

namespace dosfs {
namespace {

// Walks a DOS path down from the root: resolve_dos_path() splits it, and match_component() looks
// up each part in the directory reached so far, so later parts are searched below the real
// spelling of earlier ones. File system errors land in error codes, and the name is then kept as
// written unless a match was already found.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The entry of dir matching name ignoring case, or name itself when there is
// none (rule 3).
std::string match_component(const std::filesystem::path& dir, const std::string& name) {
  std::error_code ec;
  std::filesystem::path exact = dir;
  platform::append_name(exact, name);
  // symlink_status() does not follow links, so a dangling link with the exact name still counts as
  // present.
  if (std::filesystem::symlink_status(exact, ec).type() != std::filesystem::file_type::not_found) {
    if (!ec) return name;  // rule 1
  }
  std::string best;
  bool found = false;
  std::filesystem::directory_iterator it(dir, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string entry = platform::text_of_path(it->path().filename());
    // Directory order is unspecified, so the smallest match is kept: "A.TXT" beats "A.txt"
    // whichever is listed first.
    if (equal_ignoring_case(entry, name) && (!found || entry < best)) {
      best = std::move(entry);
      found = true;
    }
  }
  return found ? best : name;
}

}  // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::vector<std::string> split_dos_path(std::string_view dos_path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : dos_path) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) parts.push_back(std::move(current));
      // A moved-from string has no specified value, so it is emptied before reuse.
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

std::filesystem::path resolve_dos_path(const std::filesystem::path& root,
                                       std::string_view dos_path) {
  std::filesystem::path result = root;
  for (const std::string& part : split_dos_path(dos_path)) {
    if (part == "." || part == "..") continue;  // a path never leaves its root
    platform::append_name(result, match_component(result, part));
  }
  return result;
}

}  // namespace dosfs
