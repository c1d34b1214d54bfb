/*
 * Turns the bytes of the two reference files into tables, checks their sizes, and looks nuclide
 * states up in them. The mass index narrows a lookup to a range of entries for one A, and the
 * match on Z, N and state decides within it. A lookup uses its entry up, so the tables change as a
 * pass goes on and the order of lookups matters.
 */
#include "okapix/chart/nuclide_tables.h"

#include <algorithm>
#include <string>

#include "common/fill.h"
#include "common/run_end.h"
#include "okapix/messages/messages.h"

namespace okapix {

NuclideTable decode_nuclide_table(std::string_view col2_bytes) {
  NuclideTable table;
  const auto count = static_cast<std::size_t>(formats::nuclide_record_count(col2_bytes.size()));
  table.entries.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const formats::NuclideRecord record =
        formats::decode_nuclide_record(col2_bytes.substr(i * formats::kNuclideRecordSize));
    NuclideEntry& entry = table.entries[i];
    entry.z = record.z;
    entry.n = record.n;
    // One byte holds all three: carried 3, state 1 and a set flag give 0x93.
    entry.packed =
        static_cast<std::uint8_t>(record.carried | record.state << 4 | (record.flag ? 0x80 : 0x00));
  }
  return table;
}

MassIndexTable decode_mass_index_table(std::string_view fat_bytes) {
  MassIndexTable table;
  const std::vector<std::int16_t> first = formats::decode_fat(fat_bytes);
  std::copy(first.begin(), first.end(), table.first.begin());
  // Kept apart from the array's fixed size, because lookup_range takes its limits from the number
  // of entries read.
  table.loaded = first.size();
  return table;
}

std::size_t nuclide_state_count(std::uint64_t size) {
  const std::uint64_t states = formats::nuclide_record_count(size);
  // Compared in 64 bits, before the count is narrowed; exactly kMaxNuclideStates still passes.
  if (states > formats::kMaxNuclideStates) {
    companions::end_run(companions::fill(
        messages::kTooManyStates, {{"states", states}, {"most", formats::kMaxNuclideStates}}));
  }
  return static_cast<std::size_t>(states);
}

void require_nuclide_states(std::size_t slots) {
  if (slots == 0) {
    companions::end_run(
        companions::fill(messages::kNoNuclideStates, {{"size", formats::kNuclideRecordSize}}));
  }
}

void require_mass_index(const MassIndexTable& index) {
  if (index.loaded == 0) {
    companions::end_run(
        companions::fill(messages::kNoMassIndex, {{"size", formats::kMassIndexEntrySize}}));
  }
}

// The range is inclusive and may hold entries of other mass numbers, so callers must still compare
// Z and N. With 5 loaded, A = 3 ends at first[4], A = 4 runs to the last entry, A = 5 covers the
// whole table and A = 6 is refused. An empty table gives last = -1, a range without entries.
bool lookup_range(const ReferenceTables& tables, int a, long& first, long& last) {
  const auto loaded = static_cast<int>(tables.mass_index.loaded);
  if (a < 1 || a > loaded || a >= static_cast<int>(formats::kMassIndexCapacity)) return false;
  const auto count = static_cast<long>(tables.nuclides.entries.size());
  // For A = m the first index was never loaded and is 0.
  first = tables.mass_index.first[static_cast<std::size_t>(a)];
  last = a + 1 < loaded ? tables.mass_index.first[static_cast<std::size_t>(a) + 1] : count - 1;
  if (first < 0) first = 0;
  if (last > count - 1) last = count - 1;
  return true;
}

// Gives the first match in table order and zeroes its Z and N, so that the same numbers asked
// again get the next duplicate, or nothing. A used entry cannot come back, since lookup_range
// refuses A = 0.
std::optional<std::size_t> find_nuclide(ReferenceTables& tables, int z, int n, int state) {
  long first = 0;
  long last = 0;
  if (!lookup_range(tables, z + n, first, last)) return std::nullopt;
  std::vector<NuclideEntry>& entries = tables.nuclides.entries;
  for (long i = first; i <= last; ++i) {
    NuclideEntry& entry = entries[static_cast<std::size_t>(i)];
    if (entry.z == z && entry.n == n && entry.state() == state) {
      entry.z = 0;
      entry.n = 0;
      return static_cast<std::size_t>(i);
    }
  }
  return std::nullopt;
}

}  // namespace okapix
