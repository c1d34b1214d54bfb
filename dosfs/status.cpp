#include "dosfs/status.h"

#include <cerrno>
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
    case Op::kMap:
      return "map";
    case Op::kLock:
      return "lock";
    case Op::kTruncate:
      return "truncate";
  }
  return "operation";
}

int errno_or_io() { return errno != 0 ? errno : EIO; }

bool names_no_file(int error_number) {
  return error_number == ENOENT || error_number == ENOTDIR || error_number == ENAMETOOLONG;
}

std::string error_text(int error_number) {
  if (error_number == kNotRegularFile) return "Not a regular file";
  if (error_number == kNotWholeRecords) return "Not a whole number of records";
  if (error_number == kNameNotHeld) return "Not a name that the file system can hold";
  return std::strerror(error_number);
}

std::string Status::text() const { return ok() ? std::string() : error_text(error_number_); }

}  // namespace dosfs
