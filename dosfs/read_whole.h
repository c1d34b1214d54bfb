// An input read whole: the one way the programs take a file into memory
// when they want all of it at once (chartview's inputs, the tools' tables,
// the nuclide table). The large files of OKAPIX are read in runs instead
// (okapix/text/).
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "dosfs/file.h"
#include "dosfs/status.h"

namespace dosfs {

// What read_whole gives.
struct WholeFile {
  std::string bytes;       // the whole file; nothing when it is larger than asked for
  std::uint64_t size = 0;  // its size when the read began
  Status status;           // why it could not be read (its size, or its bytes)
  bool cut_short = false;  // it ended before that size: it changed while it was read
};

// Reads the open file, from its start, whole: its size, then that many
// bytes. A file larger than most_bytes is not read: the result gives its
// size alone, for the caller to refuse it by, before a byte of it is in
// memory. A file that ends before its size fails with EIO (and cut_short).
// REQUIRES: file is open and at its start.
WholeFile read_whole(File& file,
                     std::uint64_t most_bytes = std::numeric_limits<std::uint64_t>::max());

}  // namespace dosfs
