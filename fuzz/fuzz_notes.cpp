// The notes of chartview's page on an arbitrary personal file, held to
// OKAPIX itself: where OKAPIX indexes the file, chartview must take that
// index as the one of the file as it is, with an entry for every mass
// number the index names, texts without CR or zero bytes; the same index
// with any one byte changed must be refused. Where OKAPIX refuses the file,
// chartview must not fail in any other way than a refusal.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "chartview/notes.h"
#include "dosfs/file.h"
#include "formats/index_file.h"
#include "fuzz_support.h"
#include "okapix/index/personal_scanner.h"
#include "okapix/read/file_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::ScratchDir dir;
  dir.clear();
  const std::string personal(reinterpret_cast<const char*>(data), size);
  dir.write("personal/fuzz.per", personal);
  dosfs::FileSystem fs(dir.path());
  dosfs::File file = fs.open("personal\\fuzz.per", dosfs::OpenMode::kRead);
  fuzzing::check(file.is_open(), "the personal file opens");
  okapix::FileSource source(file);
  const auto indexed = okapix::index_personal_file(source, "personal\\fuzz.per", {});

  if (const auto* index = std::get_if<formats::IndexFile>(&indexed)) {
    const std::string fat = formats::encode_index_file(*index);
    viewer::Checked<viewer::Notes> notes = viewer::read_notes(personal, fat, "personal\\fuzz.per");
    fuzzing::check(notes.ok(), "OKAPIX's index of the file is taken");
    for (int a = formats::kFirstEntryMassNumber; a <= formats::kLastEntryMassNumber; ++a) {
      if (index->pos[static_cast<std::size_t>(a - 1)] == formats::kNoEntry) continue;
      bool found = false;
      for (const viewer::NoteEntry& entry : notes.value().entries) found |= entry.mass == a;
      fuzzing::check(found, "every mass number of the index has its entries");
    }
    for (const viewer::NoteEntry& entry : notes.value().entries) {
      fuzzing::check(formats::is_entry_mass_number(entry.mass), "entries name a mass number");
      fuzzing::check(
          entry.text.find('\r') == std::string::npos && entry.text.find('\0') == std::string::npos,
          "texts hold no CR and no zero byte");
    }
    // One byte of the index changed, chosen by the input.
    std::string changed = fat;
    const std::size_t at = size > 0 ? (data[0] * 7u + size) % changed.size() : 0;
    changed[at] = static_cast<char>(changed[at] ^ (size > 1 ? (data[1] | 1) : 1));
    fuzzing::check(!viewer::read_notes(personal, changed, "personal\\fuzz.per").ok(),
                   "an index with a byte changed is refused");
  } else {
    formats::IndexFile empty;
    empty.pos.fill(formats::kNoEntry);
    viewer::Checked<viewer::Notes> notes =
        viewer::read_notes(personal, formats::encode_index_file(empty), "personal\\fuzz.per");
    (void)notes.ok();
  }
  return 0;
}
