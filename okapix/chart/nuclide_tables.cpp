#include "okapix/chart/nuclide_tables.h"

#include <algorithm>
#include <new>
#include <string>

#include "common/run_end.h"
#include "okapix/text/failure.h"
#include "okapix/text/messages.h"

namespace okapix {
namespace {

[[noreturn]] void fail_to_read(std::string_view dos_path, int error_number) {
  companions::end_run(io_failure_message(messages::kCannotRead, dos_path, error_number));
}

// Reads up to size bytes of file into out; a read error ends the run, the
// end of the file does not.
void read_up_to(dosfs::File& file, std::string_view dos_path, std::string& out, std::size_t size) {
  out.resize(size);
  std::size_t got = file.read(out.data(), size);
  if (got < size && !file.status().ok()) fail_to_read(dos_path, file.status().error_number());
  out.resize(got);
}

}  // namespace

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
    entry.flags =
        static_cast<std::uint8_t>(record.carried | record.state << 4 | (record.flag ? 0x80 : 0x00));
  }
  return table;
}

MassIndexTable decode_mass_index_table(std::string_view fat_bytes) {
  MassIndexTable table;
  const std::vector<std::int16_t> first = formats::decode_fat(fat_bytes);
  std::copy(first.begin(), first.end(), table.first.begin());
  table.loaded = first.size();
  return table;
}

std::size_t nuclide_state_count(std::uint64_t size) {
  const std::uint64_t states = formats::nuclide_record_count(size);
  if (states == 0) {
    companions::end_run(std::string(messages::kNoNuclideStates_1) +
                        std::to_string(formats::kNuclideRecordSize) +
                        std::string(messages::kBytes_2));
  }
  if (states > formats::kMaxNuclideStates) {
    companions::end_run(std::string(messages::kTooManyStates_1) + std::to_string(states) +
                        std::string(messages::kTooManyStates_2) +
                        std::to_string(formats::kMaxNuclideStates) +
                        std::string(messages::kTooManyStates_3));
  }
  return static_cast<std::size_t>(states);
}

ReferenceTables load_reference_tables(dosfs::FileSystem& fs) {
  ReferenceTables tables;
  dosfs::File col2 = open_or_end(fs, kCol2Path, messages::kCol2NotFound);
  std::int64_t size = col2.size();
  if (size < 0) fail_to_read(kCol2Path, col2.status().error_number());
  const std::size_t states = nuclide_state_count(static_cast<std::uint64_t>(size));
  std::string bytes;
  try {
    read_up_to(col2, kCol2Path, bytes, states * formats::kNuclideRecordSize);
    tables.nuclides = decode_nuclide_table(bytes);
  } catch (const std::bad_alloc&) {
    companions::end_run(std::string(messages::kTooFewMemory));
  }
  col2.close().ignore();  // fully read: a failing close loses nothing

  dosfs::File fat = open_or_end(fs, kFatPath, messages::kFatNotFound);
  read_up_to(fat, kFatPath, bytes, formats::kMassIndexCapacity * formats::kMassIndexEntrySize);
  tables.mass_index = decode_mass_index_table(bytes);
  if (tables.mass_index.loaded == 0) {
    companions::end_run(std::string(messages::kNoMassIndex_1) +
                        std::to_string(formats::kMassIndexEntrySize) +
                        std::string(messages::kBytes_2));
  }
  fat.close().ignore();
  return tables;
}

namespace {

// The range of entries [first, last] that a lookup of mass number a walks,
// as find_nuclide takes it; false when a finds nothing at all.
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

}  // namespace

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

NuclideFinder::NuclideFinder(ReferenceTables& tables) : tables_(tables) {
  const std::vector<NuclideEntry>& entries = tables.nuclides.entries;
  candidates_.reserve(entries.size());
  // Position 0 has no states: where every lookup that is out of range goes.
  by_z_.push_back(0);
  states_.push_back(0);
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
