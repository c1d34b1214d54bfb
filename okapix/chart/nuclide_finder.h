// The lookup of find_nuclide (nuclide_tables.h) for a whole pass, without
// walking the range of A on every call: built once from the tables, it
// keeps, for every mass number A, the entries of its range that a lookup can
// find (Z + N = A, not used), sorted by Z, state and index, where those of
// each Z begin, and which states are left, so that most lookups, and those
// that find nothing above all, end without a branch. It gives what
// find_nuclide would give on the same tables, and marks the entry used in
// them likewise, as long as nothing else changes the tables while it is in
// use; the tests hold it to find_nuclide on random tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/reference_tables.h"
#include "okapix/chart/nuclide_tables.h"

namespace okapix {

class NuclideFinder {
 public:
  explicit NuclideFinder(ReferenceTables& tables);

  static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
  // What find_nuclide gives, as a plain index (kNotFound for none), and the
  // entry marked used in the tables likewise.
  std::size_t find(int z, int n, int state) {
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
  // For a pass that looks the numbers of many lines up before it takes any
  // (the data lines read in pieces over threads): the place of Z, N and a
  // state 0 or 1 among the finder's, below places(), where find() may find
  // an entry for them now; kNotFound where it finds none. entries_at() tells
  // how many find() gives out there from now on.
  std::size_t place_of(int z, int n, int state) const {
    if (!may_find_state_0_or_1(z, n, state)) return kNotFound;
    return any_place_of(z, n, state);
  }
  // place_of() without the test, at the cost of a few loads and no branch:
  // for numbers that find() never finds an entry for (a state above 1
  // among them) a place whose bit in live_places() is never set.
  std::size_t any_place_of(int z, int n, int state) const {
    const auto a = static_cast<unsigned>(z + n);
    const std::size_t row = a < formats::kMassIndexCapacity ? a : 0;
    const auto column = static_cast<unsigned>(z - z_low_[row]);
    const bool inside =
        (column < static_cast<unsigned>(z_count_[row])) & (static_cast<unsigned>(state) < 2u);
    // A mask, not a choice, which the compiler could make a branch of.
    const std::size_t at =
        (row_[row] + std::size_t{column}) & (std::size_t{0} - static_cast<std::size_t>(inside));
    return live_bit(at, static_cast<unsigned>(state) & 1u);
  }
  // The places where find() may find an entry now: bit p % 64 of word p / 64
  // for place p.
  const std::vector<std::uint64_t>& live_places() const { return live_; }
  std::size_t places() const { return live_.size() * 64; }
  std::size_t entries_at(std::size_t place) const;
  // The places where entries_at() is 1, as live_places() has them: a bit
  // each.
  std::vector<std::uint64_t> places_given_out_once() const;
  // entries_at() of all places together.
  std::size_t entries_left() const;
  // find() for the numbers whose place this is.
  std::size_t find_at(std::size_t place) {
    const std::size_t at = place / 2;
    const auto state = static_cast<std::uint32_t>(place % 2);
    if ((states_[at] >> state & 1u) == 0) return kNotFound;
    // The candidates of one position share their Z.
    return take(at, candidates_[by_z_[at]].key / 8 * 8 + state);
  }

  // False when find() finds nothing for these numbers, or the state is not
  // 0 or 1, at the cost of one load and no branch; true when find() may
  // find an entry. For a pass that asks only for states 0 and 1, most of
  // whose lookups find nothing.
  bool may_find_state_0_or_1(int z, int n, int state) const {
    const std::size_t bit = any_place_of(z, n, state);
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
