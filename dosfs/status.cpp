#include "dosfs/status.h"

#include <cstring>

namespace dosfs {

std::string_view op_name(Op op) {
  switch (op) {
    case Op::kOpen:
      return "open";
    case Op::kRead:
      return "read";
    case Op::kWrite:
      return "write";
    case Op::kSeek:
      return "seek";
    case Op::kTell:
      return "tell";
    case Op::kIdentify:
      return "identify";
    case Op::kSync:
      return "sync";
    case Op::kClose:
      return "close";
    case Op::kRename:
      return "rename";
    case Op::kRemove:
      return "remove";
    case Op::kLock:
      return "lock";
    case Op::kTruncate:
      return "truncate";
  }
  return "operation";
}

std::string Status::text() const { return ok() ? std::string() : std::strerror(error_number_); }

}  // namespace dosfs
