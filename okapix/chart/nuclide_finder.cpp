/*
 * Flattens the ranges of the mass index into one candidate list, sorted within each A, with a
 * start offset for each Z, and then gives entries out of it one at a time. Nothing is added after
 * construction, so the tables must be loaded before. Giving an entry out changes the candidate,
 * the state and live bits when it was the last of its kind, and the entry in the caller's tables;
 * these have to move together, because lookups trust the bits while the counts walk the
 * candidates.
 */
#include "okapix/chart/nuclide_finder.h"

#include <algorithm>

namespace okapix {

NuclideFinder::NuclideFinder(ReferenceTables& tables) : tables_(tables) {
  const std::vector<NuclideEntry>& entries = tables.nuclides.entries;
  candidates_.reserve(entries.size());
  // Position 0 has no states: where every lookup that is out of range goes.
  by_z_.push_back(0);
  states_.push_back(0);
  // Starting at 1 leaves row 0 with its zero window. A row skipped below keeps a zero window too,
  // so lookups in it end at position 0.
  for (int a = 1; a < static_cast<int>(formats::kMassIndexCapacity); ++a) {
    const auto row = static_cast<std::size_t>(a);
    long first = 0;
    long last = 0;
    if (!lookup_range(tables, a, first, last)) continue;
    // An entry is found only through the A of its own Z and N; a used one
    // (Z = N = 0) through none.
    const std::size_t begin = candidates_.size();
    for (long i = first; i <= last; ++i) {
      const NuclideEntry& entry = entries[static_cast<std::size_t>(i)];
      if (entry.z + entry.n != a) continue;
      candidates_.push_back(Candidate{static_cast<std::uint32_t>(entry.z * 8 + entry.state()),
                                      static_cast<std::uint32_t>(i)});
    }
    const std::size_t end = candidates_.size();
    if (begin == end) continue;
    auto by_key = [](const Candidate& x, const Candidate& y) {
      return x.key != y.key ? x.key < y.key : x.index < y.index;
    };
    // Col2.if1 is mostly in this order already.
    if (!std::is_sorted(candidates_.begin() + static_cast<long>(begin), candidates_.end(),
                        by_key)) {
      std::sort(candidates_.begin() + static_cast<long>(begin), candidates_.end(), by_key);
    }
    const auto z_low = static_cast<int>(candidates_[begin].key / 8);
    const auto z_high = static_cast<int>(candidates_[end - 1].key / 8);
    row_[row] = static_cast<std::uint32_t>(by_z_.size());
    z_low_[row] = z_low;
    z_count_[row] = z_high - z_low + 1;
    std::size_t at = begin;
    // Every Z of the window gets a position, even one without candidates, whose range is then
    // empty. With candidates of Z 5, 5 and 8 from offset 10 on, the starts are 10, 12, 12 and 12,
    // and the end pushed behind them is 13.
    for (int z = z_low; z <= z_high; ++z) {
      while (at < end && static_cast<int>(candidates_[at].key / 8) < z) ++at;
      by_z_.push_back(static_cast<std::uint32_t>(at));
      std::uint8_t states = 0;
      for (std::size_t i = at; i < end && static_cast<int>(candidates_[i].key / 8) == z; ++i) {
        states = static_cast<std::uint8_t>(states | 1u << (candidates_[i].key % 8));
      }
      states_.push_back(states);
    }
    by_z_.push_back(static_cast<std::uint32_t>(end));
    states_.push_back(0);  // beside the end, so that both share one position
  }
  // Two bits a position, rounded up to whole words: 40 positions need 80 bits and get 2 words.
  live_.assign(live_bit(states_.size(), 0) / 64 + 1, 0);
  for (std::size_t at = 0; at < states_.size(); ++at) {
    for (unsigned state = 0; state < 2; ++state) {
      if ((states_[at] >> state & 1u) != 0) {
        const std::size_t bit = live_bit(at, state);
        live_[bit / 64] |= std::uint64_t{1} << (bit % 64);
      }
    }
  }
}

std::size_t NuclideFinder::entries_at(std::size_t place) const {
  const std::size_t at = place / 2;
  const auto state = static_cast<std::uint32_t>(place % 2);
  // places() counts whole words, so a place can lie behind the last position; by_z_[at + 1] must
  // exist for the range below.
  if (at == 0 || at + 1 >= by_z_.size()) return 0;
  std::size_t left = 0;
  for (std::uint32_t i = by_z_[at]; i < by_z_[at + 1]; ++i) {
    left += candidates_[i].key % 8 == state && candidates_[i].index != kTaken ? 1 : 0;
  }
  return left;
}

std::vector<std::uint64_t> NuclideFinder::places_given_out_once() const {
  std::vector<std::uint64_t> once(live_.size(), 0);
  // The position that closes a row counts nothing: the next row starts at the offset where this
  // one ended.
  for (std::size_t at = 1; at + 1 < by_z_.size(); ++at) {
    unsigned left[2] = {0, 0};
    for (std::uint32_t i = by_z_[at]; i < by_z_[at + 1]; ++i) {
      const std::uint32_t state = candidates_[i].key % 8;
      if (state < 2 && candidates_[i].index != kTaken) ++left[state];
    }
    for (unsigned state = 0; state < 2; ++state) {
      if (left[state] != 1) continue;
      const std::size_t bit = live_bit(at, state);
      once[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
  }
  return once;
}

std::size_t NuclideFinder::entries_left() const {
  std::size_t left = 0;
  for (const Candidate& candidate : candidates_) {
    left += candidate.key % 8 < 2 && candidate.index != kTaken ? 1 : 0;
  }
  return left;
}

// Walks only the candidates of one Z, lowest table index first within a key, which is the order in
// which find_nuclide meets duplicates.
std::size_t NuclideFinder::take(std::size_t at, std::uint32_t key) {
  const std::uint32_t state = key % 8;
  const std::uint32_t end = by_z_[at + 1];
  for (std::uint32_t i = by_z_[at]; i < end; ++i) {
    Candidate& candidate = candidates_[i];
    if (candidate.key != key || candidate.index == kTaken) continue;
    const std::size_t index = candidate.index;
    candidate.index = kTaken;
    // Those of a key are in order of index: the one after is the next to go.
    if (i + 1 == end || candidates_[i + 1].key != key) {
      // The bits go only with the last candidate of the key. With entries 10 and 12 under key 49
      // (Z 6, state 1), the first call gives 10 and leaves them set, the second gives 12 and
      // clears them.
      states_[at] = static_cast<std::uint8_t>(states_[at] & ~(1u << state));
      if (state < 2) {
        const std::size_t bit = live_bit(at, state);
        live_[bit / 64] &= ~(std::uint64_t{1} << (bit % 64));
      }
    }
    NuclideEntry& entry = tables_.nuclides.entries[index];
    entry.z = 0;
    entry.n = 0;
    return index;
  }
  return kNotFound;
}

}  // namespace okapix
