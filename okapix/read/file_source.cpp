// An open file as a job's source; see file_source.h.
#include "okapix/read/file_source.h"

namespace okapix {

bool SourceFile::note_start() {
  start_ = file_.identity();
  return start_.has_value();
}

std::optional<bool> SourceFile::unchanged() {
  const std::optional<dosfs::FileIdentity> now = file_.identity();
  if (!now) return std::nullopt;
  return *now == *start_;
}

}  // namespace okapix
