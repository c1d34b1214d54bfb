// The index file ("PERSONAL\\" + name + ".fat"), which lets the host jump to
// the first entry of any mass number A of a personal file with one seek.
//
// All integers are little-endian, signed ones in two's complement:
//
//   OFFSET  SIZE  FIELD    CONTENTS
//   0       1     TYPE     1 when no entry's A is smaller than the one before
//                          it (the file is sorted), 0 otherwise
//   1       2     LIGNES   line count of the scan (lines + 1), modulo 65536
//   3       4     cheksum  sum of the scanned bytes as signed 8-bit values,
//                          wrapping at 32 bits
//   7       1200  POS      300 slots of 4 bytes for A = 1 ... 300; slot A at
//                          offset 4 A + 3: the byte offset of the start of the
//                          first entry header line of mass number A, or -1
//
// The scanner accepts A from 1 to 299 only, so slot 300 always holds -1.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace okapix {

inline constexpr std::size_t kIndexHeaderSize = 7;
inline constexpr int kIndexSlotCount = 300;
inline constexpr std::size_t kIndexFileSize = kIndexHeaderSize + 4 * kIndexSlotCount;
static_assert(kIndexFileSize == 1207);

// Offset of the POS slot of mass number a (1 ... 300).
constexpr std::size_t index_slot_offset(int a) { return 4 * static_cast<std::size_t>(a) + 3; }
static_assert(index_slot_offset(1) == kIndexHeaderSize);
static_assert(index_slot_offset(kIndexSlotCount) + 4 == kIndexFileSize);

struct IndexFile {
  bool sorted = true;
  std::uint16_t lignes = 0;
  std::int32_t cheksum = 0;
  // pos[a - 1] for a = 1 ... 300; -1 where the file has no entry.
  std::array<std::int32_t, kIndexSlotCount> pos{};
};

// The 1207 bytes of the index file.
std::string encode_index_file(const IndexFile& index);

}  // namespace okapix
