// Reading a chart file (personal\NAME.bin) together with the host's table of
// nuclide states (Refdata\Col2.if1), in exactly the layout that OKAPIX
// writes; anything else is refused with the reason.
//
// The layouts of both files are those of formats/reference_tables.h and
// formats/chart_file.h; here they are checked and turned into what the
// pictures show.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chartview/refusal.h"
#include "formats/chart_file.h"
#include "formats/reference_tables.h"

namespace viewer {

struct NuclideState {
  int z = 0;
  int n = 0;
  int state = 0;  // 0 ground state, 1 first isomer, ... up to 7
};

// Refuses a Col2.if1 of this size: one without a whole record, or with more
// nuclide states than a chart file has room for.
[[nodiscard]] Check check_nuclide_table_size(std::uint64_t size);
// The largest Col2.if1 that check lets through: a larger one is refused by
// its size alone, before a byte of it is read.
inline constexpr std::uint64_t kMaxNuclideTableSize =
    (formats::kMaxNuclideStates + 1) * formats::kNuclideRecordSize - 1;
static_assert(formats::nuclide_record_count(kMaxNuclideTableSize) == formats::kMaxNuclideStates);
static_assert(formats::nuclide_record_count(kMaxNuclideTableSize + 1) > formats::kMaxNuclideStates);

// The nuclide states of Col2.if1, in slot order, or its refusal.
Checked<std::vector<NuclideState>> parse_nuclide_states(std::string_view col2);

struct LegendEntry {
  std::string text;     // up to the first zero byte, CR or LF
  int colour_code = 0;  // 0-15
};

struct Slot {
  bool assigned = false;  // false: formats::kEmptySlot
  int legend_entry = 0;   // 1-9 when assigned
  std::string text;       // the text record without CR LF, when assigned
};

struct Chart {
  std::array<std::string, formats::kHeaderFieldCount> header;  // each up to its zero byte, CR or LF
  std::string title;
  std::array<LegendEntry, formats::kLegendEntryCount> legend;  // legend[k - 1] is entry k
  std::vector<Slot> slots;                                     // one per nuclide state
  std::size_t assigned_count = 0;
};

// Refuses a chart file of this size for state_count nuclide states: too short
// for the fixed regions, the slot table and the trailer, or longer than any
// chart file can be.
[[nodiscard]] Check check_chart_size(std::uint64_t size, std::size_t state_count);

// Reads a chart file for the given nuclide states, or gives its refusal.
Checked<Chart> parse_chart(std::string_view bytes, const std::vector<NuclideState>& states);

}  // namespace viewer
