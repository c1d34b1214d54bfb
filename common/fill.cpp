// Templates with holes; see fill.h.
#include "common/fill.h"

namespace companions {

std::string fill(std::string_view text, std::span<const Hole> holes) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    if (open == std::string_view::npos) break;
    out.append(text.substr(at, open - at));
    const std::size_t close = text.find('}', open + 1);
    const Hole* found = nullptr;
    if (close != std::string_view::npos) {
      const std::string_view name = text.substr(open + 1, close - open - 1);
      // Where two holes share a name, the first one wins.
      for (const Hole& hole : holes) {
        if (hole.name == name) {
          found = &hole;
          break;
        }
      }
    }
    // Only the brace is copied and the search resumes right after it, so a real hole further on is
    // still found: in "{a {file}" the name "a {file" matches nothing, then "{file}" is filled.
    if (found == nullptr) {
      out.push_back('{');
      at = open + 1;
      continue;
    }
    out.append(found->value);
    // Continues in the template, past the hole, so the inserted value is not scanned.
    at = close + 1;
  }
  out.append(text.substr(at));
  return out;
}

std::string with_reason(std::string message, std::string_view reason) {
  if (reason.empty()) return message;
  message.append(" (");
  message.append(reason);
  message.append(")");
  return message;
}

}  // namespace companions
