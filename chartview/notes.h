// The user's own notes for the page: the entries of a personal file
// (personal\NAME.per), taken only where its index file (personal\NAME.fat)
// is the one OKAPIX makes of it now, so that the page finds each entry
// where the host does.
//
// An entry is its header line (the line holding "$(", which names the mass
// number A and the element) and the lines after it up to the next header
// line. The host jumps to the first entry of a mass number by its POS slot
// and reads on from there; the page shows a nuclide the entries of its mass
// number, those that name its element first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chartview/refusal.h"

namespace viewer {

struct NoteEntry {
  int mass = 0;      // A, 1-299
  int z = -1;        // the element the header line names; -1 when it names none we know
  std::string text;  // the entry's lines, LF between them; of each read of the
                     // file (see notes.cpp) the bytes before any zero byte
};

struct Notes {
  std::vector<NoteEntry> entries;  // in file order
};

// Personal files larger than this are not put on a page.
inline constexpr std::uint64_t kMaxNotesBytes = 64u << 20;

// Refuses a personal file of this size for a page: one larger than
// kMaxNotesBytes.
Check check_notes_size(std::uint64_t size);
// Refuses an index file of this size: one of any size but its layout's.
Check check_index_size(std::uint64_t size);

// The entries of the personal file per (named per_path in reasons), whose
// index file is fat: refused when fat is not laid out as an index file or
// does not give per's line count, checksum, order flag and the position of
// the first entry of every mass number, as OKAPIX would write them today.
Checked<Notes> read_notes(std::string_view per, std::string_view fat, std::string_view per_path);

}  // namespace viewer
