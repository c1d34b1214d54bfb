// The index file ("PERSONAL\\" + name + ".fat"), which lets the host jump to
// the first entry of any mass number A of a personal file with one seek.
// Exactly 1207 bytes, no gaps; integers little-endian, signed ones in two's
// complement:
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
//                          (FF FF FF FF) when there is none
//
// A personal file names A from 1 to 299 only, so slot 300 always holds -1.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace formats {

inline constexpr std::size_t kIndexTypeOffset = 0;
inline constexpr std::size_t kIndexLignesOffset = 1;
inline constexpr std::size_t kIndexCheksumOffset = 3;
inline constexpr std::size_t kIndexHeaderSize = 7;
inline constexpr int kIndexSlotCount = 300;
inline constexpr std::size_t kIndexSlotSize = 4;
inline constexpr std::size_t kIndexFileSize = kIndexHeaderSize + kIndexSlotSize * kIndexSlotCount;
static_assert(kIndexFileSize == 1207);

// The reads of the personal file ("PERSONAL\\" + name + ".per") that the
// scan counts and adds up, as the DOS program's C library read lines: a read
// takes the bytes up to and including the next LF, but at most
// kPersonalFileRead of them, the rest of a longer line coming back as a read
// of its own. LIGNES counts the reads and the one that meets the end of the
// file; cheksum adds up the bytes of each read before its first zero byte
// (cheksum_of); POS is the offset of a read.
inline constexpr std::size_t kPersonalFileRead = 298;

// The mass numbers that an entry header line may name; slot 300 stays -1.
inline constexpr int kFirstEntryMassNumber = 1;
inline constexpr int kLastEntryMassNumber = 299;
static_assert(kLastEntryMassNumber < kIndexSlotCount);
constexpr bool is_entry_mass_number(int a) {
  return a >= kFirstEntryMassNumber && a <= kLastEntryMassNumber;
}

// POS of a mass number that has no entry.
inline constexpr std::int32_t kNoEntry = -1;

// The cheksum of bytes: each taken as a signed 8-bit value (-128 ... 127)
// and added, wrapping at 32 bits, so that the sums of the parts of a file
// add up to the sum of the whole. A plain loop, which the compiler
// vectorises.
inline std::uint32_t cheksum_of(const char* data, std::size_t size) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < size; ++i) {
    sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(data[i])));
  }
  return sum;
}

// Offset of the POS slot of mass number a (1 ... 300).
constexpr std::size_t index_slot_offset(int a) {
  return kIndexHeaderSize + kIndexSlotSize * (static_cast<std::size_t>(a) - 1);
}
static_assert(index_slot_offset(1) == 7 && index_slot_offset(299) == 1199);
static_assert(index_slot_offset(kIndexSlotCount) + kIndexSlotSize == kIndexFileSize);

struct IndexFile {
  bool sorted = true;        // TYPE
  std::uint16_t lignes = 0;  // LIGNES
  std::int32_t cheksum = 0;  // cheksum
  // pos[a - 1] for a = 1 ... 300; kNoEntry where the file has no entry.
  std::array<std::int32_t, kIndexSlotCount> pos{};

  bool operator==(const IndexFile&) const = default;
};

// The 1207 bytes of the index file.
std::string encode_index_file(const IndexFile& index);

// The fields of an index file; nullopt unless bytes is 1207 bytes long and
// TYPE is 0 or 1.
std::optional<IndexFile> decode_index_file(std::string_view bytes);

}  // namespace formats
