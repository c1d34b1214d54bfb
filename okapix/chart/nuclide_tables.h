// The host's reference tables of nuclide states as the chart compiler holds
// them, decoded from the bytes of Refdata\Col2.if1 and Refdata\Fat.if1 (laid
// out in formats/reference_tables.h), and the plain lookup of a nuclide's
// slot, which the fast one (nuclide_finder.h) is held to. Reading the files
// is the command line's (okapix/reference_files.h).
//
// In memory a record becomes a 3-byte NuclideEntry: Z, N, and one byte that
// packs the record's carried bits (bits 0-3), its state (4-6) and its flag
// (7). An entry whose Z and N are both 0 has been given out by a lookup in
// this run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/reference_tables.h"

namespace okapix {

struct NuclideEntry {
  std::uint8_t z = 0;
  std::uint8_t n = 0;
  // formats::NuclideRecord's carried (bits 0-3), state (4-6) and flag (7).
  std::uint8_t packed = 0;

  int state() const { return (packed >> 4) & 0x07; }
  bool used() const { return z == 0 && n == 0; }
};

// The host's nuclide states in slot order.
struct NuclideTable {
  std::vector<NuclideEntry> entries;
};

// The first NuclideTable index of every mass number; entries beyond the
// loaded ones are 0.
struct MassIndexTable {
  std::array<std::int16_t, formats::kMassIndexCapacity> first{};
  std::size_t loaded = 0;  // m, the number of entries read from Fat.if1
};

struct ReferenceTables {
  NuclideTable nuclides;
  MassIndexTable mass_index;
};

// The complete records of col2_bytes, as entries.
NuclideTable decode_nuclide_table(std::string_view col2_bytes);
// The complete entries of fat_bytes, the first 300 at most.
MassIndexTable decode_mass_index_table(std::string_view fat_bytes);

// The number of nuclide states of a Col2.if1 of size bytes; ends the run
// with a message when a chart file cannot address them all.
std::size_t nuclide_state_count(std::uint64_t size);

// Reference tables that hold nothing would give a chart of nothing, where
// the DOS program went on without a word. Each is refused where that program
// began to go wrong with it, so that every message it gave before comes
// first: a Col2.if1 without a whole record when the slot table is written
// (slots, the number of its states then), a Fat.if1 without a whole entry
// before the first data line is looked up in it.
void require_nuclide_states(std::size_t slots);
void require_mass_index(const MassIndexTable& index);

// The range of entries [first, last] that a lookup of mass number a walks:
// from MassIndexTable[A] to MassIndexTable[A + 1], both included, or to the
// last entry when A + 1 is not loaded, cut to the table; false when a finds
// nothing at all (A < 1, A > m, A >= 300).
bool lookup_range(const ReferenceTables& tables, int a, long& first, long& last);

// The index of the first free entry of Z, N and state within the range of
// mass number A = Z + N, which is then marked used; nullopt when there is
// none (nothing is changed then).
std::optional<std::size_t> find_nuclide(ReferenceTables& tables, int z, int n, int state);

}  // namespace okapix
