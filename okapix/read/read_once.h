// A source read once, from its start to its end, as the personal file is
// indexed.
//
// A file large enough for threads to pay is cut into pieces at line starts,
// which threads read at once (file_pieces.h), each thread into a block of
// its own. A file of kMappedFrom or more that one thread reads is one piece,
// mapped where the plan asks for it (ReadPlan::mapped) and the system maps
// files, and handed on a window at a time. Any other file, or bytes that are
// no file's, are read from their stream, as
// the DOS program read them, as one piece. Pieces are read by threads only
// where the system reads one file at several offsets at once
// (dosfs::File::reads_in_parallel); elsewhere the file is one piece.
//
// A file that changes while it is read (its identity, size or times differ
// at the end from the start, its stream gave other than as many bytes as its
// size said, or it turns out shorter than it was under its mapping) ends the
// reading with ReadEnd::kChanged, so that no job makes anything of bytes
// that were not the file's at any one time (as far as the file system's
// times tell: a rewrite of the same size within one tick of coarse times
// goes unseen); a failure to tell (a failed identity query) gives
// ReadEnd::kFailed. A file that is no regular file has no states to tell
// apart: it is read as it comes.
#pragma once

#include <cstddef>

#include "okapix/read/read_plan.h"
#include "okapix/read/source.h"

namespace okapix {

// Reads source from its start as plan says, in reads of at most max_read
// bytes (read_rule.h), handing the runs of each piece to work.
ReadResult read_once(Source& source, std::size_t max_read, const ReadPlan& plan, PieceWork& work);

}  // namespace okapix
