// Reading a chart file (personal\NAME.bin) together with the host's table of
// nuclide states (Refdata\Col2.if1), in exactly the layout that OKAPIX
// writes; anything else is refused with the reason.
//
// Refdata\Col2.if1: one 9-byte record per nuclide state, in the host's
// order; record i is the nuclide state of slot i of every chart file. Only
// byte 0 (Z), byte 1 (N) and bits 4-6 of byte 6 (the state, 0 for a ground
// state) are read here; a trailing partial record is ignored.
//
// Chart file, n = number of records of Col2.if1, numbers little-endian:
//
//   OFFSET        SIZE  FIELD
//   0             150   six header fields of 25 bytes
//   150           15    title field (14 bytes of text, then a zero byte)
//   165           144   legend: 9 entries of 16 bytes, entry k (1-9) at
//                       165 + 16 (k - 1): text (14 bytes), zero, ColourCode
//   309           3 n   slot table: slot i at 309 + 3 i, a 16-bit position
//                       of its text record and a legend entry number 1-9;
//                       FA FF 09 is an empty slot
//   309 + 3 n     T     text records: 1 to 14 characters, then CR LF
//   size - 2      2     trailer
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace viewer {

inline constexpr std::size_t kNuclideRecordSize = 9;
inline constexpr std::size_t kHeaderFieldCount = 6;
inline constexpr std::size_t kHeaderFieldSize = 25;
inline constexpr std::size_t kTitleOffset = 150;
inline constexpr std::size_t kTitleTextSize = 14;
inline constexpr std::size_t kLegendOffset = 165;
inline constexpr int kLegendEntryCount = 9;
inline constexpr std::size_t kLegendEntrySize = 16;
inline constexpr std::size_t kLegendTextSize = 14;
inline constexpr std::size_t kLegendColourByte = 15;
inline constexpr std::size_t kSlotTableOffset = 309;
inline constexpr std::size_t kSlotSize = 3;
inline constexpr std::size_t kTextRecordMax = 14;
inline constexpr std::size_t kTrailerSize = 2;
// Slot positions are 16 bits wide: the slot table ends by offset 65,536 and
// every text record begins below it, so no chart file is longer than this.
inline constexpr std::size_t kMaxNuclideStates = 21742;
inline constexpr std::size_t kMaxChartFileSize = 65535 + (kTextRecordMax + 2) + kTrailerSize;
static_assert(kSlotTableOffset + kSlotSize * kMaxNuclideStates <= 65536);
static_assert(kMaxChartFileSize == 65553);

// The colour codes of the host's 16-colour palette.
inline constexpr int kColourCodeCount = 16;

// A file that is not laid out as it must be. what() is the reason, without
// the file's name.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct NuclideState {
  int z = 0;
  int n = 0;
  int state = 0;  // 0 ground state, 1 first isomer, ... up to 7
};

// Refuses a Col2.if1 of this size: one with more nuclide states than a chart
// file has room for.
void check_nuclide_table_size(std::uint64_t size);

// The nuclide states of Col2.if1, in slot order, or throws Refusal.
std::vector<NuclideState> parse_nuclide_states(std::string_view col2);

struct LegendEntry {
  std::string text;     // up to the first zero byte, CR or LF
  int colour_code = 0;  // 0-15
};

struct Slot {
  bool assigned = false;  // false: FA FF 09
  int legend_entry = 0;   // 1-9 when assigned
  std::string text;       // the text record without CR LF, when assigned
};

struct Chart {
  std::array<std::string, kHeaderFieldCount> header;  // each up to its zero byte, CR or LF
  std::string title;
  std::array<LegendEntry, kLegendEntryCount> legend;  // legend[k - 1] is entry k
  std::vector<Slot> slots;                            // one per nuclide state
  std::size_t assigned_count = 0;
};

// Refuses a chart file of this size for state_count nuclide states: too short
// for the fixed regions, the slot table and the trailer, or longer than any
// chart file can be.
void check_chart_size(std::uint64_t size, std::size_t state_count);

// Reads a chart file for the given nuclide states, or throws Refusal.
Chart parse_chart(std::string_view bytes, const std::vector<NuclideState>& states);

}  // namespace viewer
