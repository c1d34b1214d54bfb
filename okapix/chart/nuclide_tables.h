// The host's reference tables of nuclide states (Refdata\Col2.if1 and
// Refdata\Fat.if1, laid out in formats/reference_tables.h) as the chart
// compiler holds them, and the lookup of a nuclide's slot.
//
// In memory a record becomes a 3-byte NuclideEntry: Z, N, and one byte of
// its carried bits (0-3), state (4-6) and flag (7). An entry whose Z and N
// are both 0 has been given out by find_nuclide in this run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "dosfs/file.h"
#include "formats/reference_tables.h"

namespace okapix {

inline constexpr std::string_view kCol2Path = "Refdata\\Col2.if1";
inline constexpr std::string_view kFatPath = "Refdata\\Fat.if1";

struct NuclideEntry {
  std::uint8_t z = 0;
  std::uint8_t n = 0;
  std::uint8_t flags = 0;  // bits 4-6: state; bits 0-3 and 7 carried

  int state() const { return (flags >> 4) & 0x07; }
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
// with a message when it holds none or a chart file cannot address them all.
std::size_t nuclide_state_count(std::uint64_t size);

// Loads Refdata\Col2.if1 and Refdata\Fat.if1 of fs; ends the run with a
// message when either cannot be opened or read, when either holds no whole
// record (a chart of them would be empty), or when Col2.if1 holds more
// nuclide states than a chart file can address.
ReferenceTables load_reference_tables(dosfs::FileSystem& fs);

// The index of the first free entry of Z, N and state within the range of
// mass number A = Z + N, which is then marked used; nullopt when there is
// none (nothing is changed then). The range runs from MassIndexTable[A] to
// MassIndexTable[A + 1], both included, or to the last entry when A + 1 is
// not loaded; A < 1, A > m and A >= 300 find nothing.
std::optional<std::size_t> find_nuclide(ReferenceTables& tables, int z, int n, int state);

// find_nuclide for a whole pass, without walking the range of A on every
// call: built once from the tables, it keeps, for every mass number A, the
// entries of its range that a lookup can find (Z + N = A, not used), sorted
// by Z, state and index, where those of each Z begin, and which states are
// left. find() gives what
// find_nuclide would give on the same tables, and marks the entry used in
// them likewise, as long as nothing else changes the tables while the finder
// is in use.
class NuclideFinder {
 public:
  explicit NuclideFinder(ReferenceTables& tables);

  std::optional<std::size_t> find(int z, int n, int state) {
    const std::size_t index = find_index(z, n, state);
    return index != kNotFound ? std::optional<std::size_t>(index) : std::nullopt;
  }
  // find() as a plain index, kNotFound for none: cheaper to hand back.
  static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
  std::size_t find_index(int z, int n, int state) {
    // Without branches up to the test of the state: whatever A is, a Z out
    // of its window (N < 0 among them) or a state out of range goes to
    // position 0. Row 0 (A = 0, and every A out of range) has an empty window.
    const auto a = static_cast<unsigned>(z + n);
    const std::size_t row = a < formats::kMassIndexCapacity ? a : 0;
    const auto column = static_cast<unsigned>(z - z_low_[row]);
    const bool inside =
        (column < static_cast<unsigned>(z_count_[row])) & (static_cast<unsigned>(state) < 8u);
    const std::size_t at = inside ? row_[row] + column : 0;
    if ((states_[at] >> (static_cast<unsigned>(state) & 7u) & 1u) == 0) return kNotFound;
    return take(at, static_cast<std::uint32_t>(z * 8 + state));
  }
  // find_index() for states 0 and 1, kNotFound for every other state: one
  // load and no branch where nothing is left to find.
  std::size_t find_state_0_or_1(int z, int n, int state) {
    return may_find_state_0_or_1(z, n, state) ? find_index(z, n, state) : kNotFound;
  }
  // Whether find_state_0_or_1() may find an entry: false says it finds none,
  // at the cost of one load and no branch.
  bool may_find_state_0_or_1(int z, int n, int state) const {
    const auto a = static_cast<unsigned>(z + n);
    const std::size_t row = a < formats::kMassIndexCapacity ? a : 0;
    const auto column = static_cast<unsigned>(z - z_low_[row]);
    const bool inside =
        (column < static_cast<unsigned>(z_count_[row])) & (static_cast<unsigned>(state) < 2u);
    // A mask, not a choice, which the compiler could make a branch of.
    const std::size_t at =
        (row_[row] + std::size_t{column}) & (std::size_t{0} - static_cast<std::size_t>(inside));
    const std::size_t bit = live_bit(at, static_cast<unsigned>(state) & 1u);
    return (live_[bit / 64] >> (bit % 64) & 1u) != 0;
  }

 private:
  // The first candidate of key left at position at (of mass number a),
  // which one is.
  std::size_t take(std::size_t at, std::uint32_t key);
  // The bit of live_ for position at of states_ and a state 0 or 1.
  static std::size_t live_bit(std::size_t at, unsigned state) { return at * 2 + state; }

  struct Candidate {
    std::uint32_t key;    // Z * 8 + state
    std::uint32_t index;  // in the NuclideTable; kTaken once given out
  };
  static constexpr std::uint32_t kTaken = 0xFFFFFFFFu;

  ReferenceTables& tables_;
  std::vector<Candidate> candidates_;
  // The candidates of A and Z (z_low_[A] <= Z < z_low_[A] + z_count_[A])
  // are candidates_[by_z_[row_[A] + Z - z_low_[A]]] up to the next by_z_;
  // bit S of states_[row_[A] + Z - z_low_[A]] is set while one of state S
  // is left to give out, so that most lookups that find nothing end there.
  // Position 0 of both stands for no candidates at all.
  std::array<std::uint32_t, formats::kMassIndexCapacity> row_{};
  std::array<int, formats::kMassIndexCapacity> z_low_{};
  std::array<int, formats::kMassIndexCapacity> z_count_{};
  std::vector<std::uint32_t> by_z_;
  std::vector<std::uint8_t> states_;
  // Bits 0 and 1 of every states_ byte, side by side: a few KiB, which stay
  // in the processor's nearest cache while the source streams through it.
  std::vector<std::uint64_t> live_;
};

}  // namespace okapix
