// The host's reference files in Refdata, which tie the numbers of a chart
// source (A, Z, state) to the slots of a chart file. The host supplies them;
// our tools make stand-ins from public data. Numbers are little-endian.
//
// Col2.if1: one 9-byte NuclideRecord per nuclide state, in the host's order
// (by mass number); the position of a record, counted from 0, is that
// state's slot number in every chart file. A trailing partial record does
// not count. Only these bits are read:
//
//   OFFSET  SIZE  FIELD
//   0       1     Z, unsigned
//   1       1     N, unsigned (the record's mass number A is Z + N)
//   2       1     bits 0-3: carried along, opaque here
//   3       3     opaque
//   6       1     bits 4-6: state number 0-7; bit 7: carried, opaque here
//   7       2     opaque
//
// Fat.if1: for A = 0, 1, 2, ... the index of the first Col2.if1 record of
// mass number A, signed 16-bit:
//
//   OFFSET  SIZE  FIELD
//   2 A     2     first record index of mass number A
//
// A trailing odd byte does not count, and only A = 0 to 299 are read.
//
// Check.if1: at least 4 bytes:
//
//   OFFSET  SIZE  FIELD
//   0       2     opaque (make_refdata writes the record count there)
//   2       2     the ChartTrailer every chart file ends with, copied as is
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/chart_file.h"

namespace formats {

// The folder below the host's data directory and the names of its files.
inline constexpr std::string_view kRefdataFolder = "Refdata";
inline constexpr std::string_view kCol2Name = "Col2.if1";
inline constexpr std::string_view kFatName = "Fat.if1";
inline constexpr std::string_view kCheckName = "Check.if1";
// The same files as the programs name them, DOS paths below the data
// directory (dosfs/dos_path.h).
inline constexpr std::string_view kCol2Path = "Refdata\\Col2.if1";
inline constexpr std::string_view kFatPath = "Refdata\\Fat.if1";
inline constexpr std::string_view kCheckPath = "Refdata\\Check.if1";
// Each path is the folder, a backslash and the file's name.
constexpr bool is_refdata_path(std::string_view path, std::string_view name) {
  return path.size() == kRefdataFolder.size() + 1 + name.size() &&
         path.substr(0, kRefdataFolder.size()) == kRefdataFolder &&
         path[kRefdataFolder.size()] == '\\' && path.substr(kRefdataFolder.size() + 1) == name;
}
static_assert(is_refdata_path(kCol2Path, kCol2Name) && is_refdata_path(kFatPath, kFatName) &&
              is_refdata_path(kCheckPath, kCheckName));

// Col2.if1.
inline constexpr std::size_t kNuclideRecordSize = 9;
inline constexpr std::size_t kRecordZ = 0;
inline constexpr std::size_t kRecordN = 1;
inline constexpr std::size_t kRecordCarried = 2;  // bits 0-3
inline constexpr std::size_t kRecordState = 6;    // bits 4-6; bit 7 carried
static_assert(kRecordState < kNuclideRecordSize);
inline constexpr int kMaxRecordNumber = 255;  // Z and N are one byte each
inline constexpr int kMaxRecordState = 7;

struct NuclideRecord {
  std::uint8_t z = 0;
  std::uint8_t n = 0;
  std::uint8_t carried = 0;  // bits 0-3 of byte 2
  std::uint8_t state = 0;    // 0-7
  bool flag = false;         // bit 7 of byte 6

  bool operator==(const NuclideRecord&) const = default;
};

// The number of complete records in a Col2.if1 of size bytes.
constexpr std::uint64_t nuclide_record_count(std::uint64_t size) {
  return size / kNuclideRecordSize;
}

// The record with every opaque bit zero.
std::array<char, kNuclideRecordSize> encode_nuclide_record(const NuclideRecord& record);
// REQUIRES: bytes.size() >= kNuclideRecordSize; the first nine bytes are read.
NuclideRecord decode_nuclide_record(std::string_view bytes);

std::string encode_col2(const std::vector<NuclideRecord>& records);
// The Col2.if1 of states in their order, the stand-in tables that our tools
// and benchmarks make: for each state a record of its z, n and state, every
// other bit zero. State is any type with integer members z, n and state.
// REQUIRES: 0 <= z, n <= kMaxRecordNumber and 0 <= state <= kMaxRecordState.
template <typename State>
std::string encode_col2_of(const std::vector<State>& states) {
  std::vector<NuclideRecord> records;
  records.reserve(states.size());
  for (const State& state : states) {
    NuclideRecord record;
    record.z = static_cast<std::uint8_t>(state.z);
    record.n = static_cast<std::uint8_t>(state.n);
    record.state = static_cast<std::uint8_t>(state.state);
    records.push_back(record);
  }
  return encode_col2(records);
}
// The complete records of bytes.
std::vector<NuclideRecord> decode_col2(std::string_view bytes);

// Fat.if1.
inline constexpr std::size_t kMassIndexEntrySize = 2;
// Entries A = 0 to 299 are read; the rest of a longer file is ignored.
inline constexpr std::size_t kMassIndexCapacity = 300;

std::string encode_fat(const std::vector<std::int16_t>& first_indexes);
// The complete entries of bytes, the first 300 at most.
std::vector<std::int16_t> decode_fat(std::string_view bytes);

// Check.if1.
inline constexpr std::size_t kCheckTrailerOffset = 2;
inline constexpr std::size_t kCheckFileSize = kCheckTrailerOffset + kChartTrailerSize;

struct CheckFile {
  std::array<char, kCheckTrailerOffset> leading{};
  ChartTrailer trailer;
};

std::string encode_check_file(const CheckFile& check);
// The trailer of the first kCheckFileSize bytes; nullopt when bytes is
// shorter.
std::optional<ChartTrailer> decode_chart_trailer(std::string_view bytes);

}  // namespace formats
