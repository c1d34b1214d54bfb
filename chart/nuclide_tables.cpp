/*
 * Loads the two reference tables into memory and finds nuclide states in them.
 * load_reference_tables opens each file through the run's file system and hands the bytes to the
 * two decoders, which do no input of their own. find_nuclide then uses the mass index to narrow
 * its search of the nuclide entries, so the tables must be loaded first. A successful search also
 * changes the table, because it clears the entry it found.
 */
#include "chart/nuclide_tables.h"

#include <new>
#include <string>

#include "indexer/messages.h"

namespace okapix {
namespace {

[[noreturn]] void fail_to_read(Run& run, std::string_view dos_path, int error_number) {
  run.print_and_end(io_failure_message(messages::kCannotRead, dos_path, error_number));
}

// Reads up to size bytes of file into out; a read error ends the run, the
// end of the file does not.
void read_up_to(Run& run, dosfs::File& file, std::string_view dos_path, std::string& out,
                std::size_t size) {
  // The buffer is shrunk to what arrived, so a short file leaves no zero padding for the decoders
  // to take as data.
  out.resize(size);
  std::size_t got = file.read(out.data(), size);
  if (got < size && file.error() != 0) fail_to_read(run, dos_path, file.error());
  out.resize(got);
}

}  // namespace

NuclideTable decode_nuclide_table(std::string_view col2_bytes) {
  NuclideTable table;
  // The division drops an incomplete record at the end.
  std::size_t count = col2_bytes.size() / kNuclideRecordSize;
  table.entries.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto* record =
        reinterpret_cast<const unsigned char*>(col2_bytes.data() + i * kNuclideRecordSize);
    NuclideEntry& entry = table.entries[i];
    entry.z = record[kRecordZ];
    entry.n = record[kRecordN];
    // Two bytes share the flags: 0x13 and 0x21 give 0x03 | 0x20 = 0x23.
    entry.flags =
        static_cast<std::uint8_t>((record[kRecordCarried] & 0x0F) | (record[kRecordState] & 0xF0));
  }
  return table;
}

MassIndexTable decode_mass_index_table(std::string_view fat_bytes) {
  MassIndexTable table;
  std::size_t count = fat_bytes.size() / kMassIndexEntrySize;
  if (count > kMassIndexCapacity) count = kMassIndexCapacity;
  for (std::size_t a = 0; a < count; ++a) {
    auto low = static_cast<unsigned char>(fat_bytes[2 * a]);
    auto high = static_cast<unsigned char>(fat_bytes[2 * a + 1]);
    // Little-endian: bytes 0x34, 0x12 give 0x1234. From 0x8000 on the index turns negative.
    table.first[a] = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
  }
  table.loaded = count;
  return table;
}

void load_reference_tables(Run& run, ReferenceTables& tables) {
  int error_number = 0;
  dosfs::File col2 = run.fs.open(kCol2Path, dosfs::OpenMode::kRead, error_number);
  if (!col2.is_open()) run.print_and_end(std::string(messages::kCol2NotFound));
  std::int64_t size = col2.size();
  if (size < 0) fail_to_read(run, kCol2Path, col2.error());
  auto states = static_cast<std::size_t>(size) / kNuclideRecordSize;
  // Checked before the buffer is sized, so an oversized file costs no memory.
  if (states > kMaxNuclideStates) {
    run.print_and_end(std::string(messages::kTooManyStates_1) + std::to_string(states) +
                      std::string(messages::kTooManyStates_2));
  }
  std::string bytes;
  // Covers both the raw bytes and the decoded entries.
  try {
    read_up_to(run, col2, kCol2Path, bytes, states * kNuclideRecordSize);
    tables.nuclides = decode_nuclide_table(bytes);
  } catch (const std::bad_alloc&) {
    run.print_and_end(std::string(messages::kTooFewMemory));
  }
  col2.close();  // fully read: a failing close loses nothing

  dosfs::File fat = run.fs.open(kFatPath, dosfs::OpenMode::kRead, error_number);
  if (!fat.is_open()) run.print_and_end(std::string(messages::kFatNotFound));
  read_up_to(run, fat, kFatPath, bytes, kMassIndexCapacity * kMassIndexEntrySize);
  tables.mass_index = decode_mass_index_table(bytes);
  fat.close();
}

std::optional<std::size_t> find_nuclide(ReferenceTables& tables, int z, int n, int state) {
  const int a = z + n;
  const auto loaded = static_cast<int>(tables.mass_index.loaded);
  if (a < 1 || a > loaded || a >= static_cast<int>(kMassIndexCapacity)) return std::nullopt;
  std::vector<NuclideEntry>& entries = tables.nuclides.entries;
  const auto count = static_cast<long>(entries.size());
  // For A = m the first index was never loaded and is 0.
  long first = tables.mass_index.first[static_cast<std::size_t>(a)];
  // The range includes the entry at the next mass number's index; should it belong to that mass,
  // it cannot match, as its z + n differs.
  long last = a + 1 < loaded ? tables.mass_index.first[static_cast<std::size_t>(a) + 1] : count - 1;
  if (first < 0) first = 0;
  if (last > count - 1) last = count - 1;
  for (long i = first; i <= last; ++i) {
    NuclideEntry& entry = entries[static_cast<std::size_t>(i)];
    if (entry.z == z && entry.n == n && entry.state() == state) {
      // Clearing the entry makes a second search for the same state fail. A cleared entry can
      // match no later search, since z = n = 0 means a = 0, which is refused above. Positions of
      // the other entries stay valid.
      entry.z = 0;
      entry.n = 0;
      return static_cast<std::size_t>(i);
    }
  }
  return std::nullopt;
}

}  // namespace okapix
