/*
 * Packs the reference tables into byte strings and unpacks them, entry by entry. Records keep only
 * their named bits, so a decoded and encoded Col2 can differ from its source in the opaque ones.
 * The table decoders drop a partial last entry, while the trailer decoder answers input that is
 * too short with nullopt.
 */
#include "formats/reference_tables.h"

#include <cassert>

#include "formats/little_endian.h"

namespace formats {

std::array<char, kNuclideRecordSize> encode_nuclide_record(const NuclideRecord& record) {
  std::array<char, kNuclideRecordSize> bytes{};
  bytes[kRecordZ] = static_cast<char>(record.z);
  bytes[kRecordN] = static_cast<char>(record.n);
  bytes[kRecordCarried] = static_cast<char>(record.carried & 0x0F);
  // State 2 with the flag set gives 0x20 | 0x80 = 0xA0. The mask keeps a state above 7 from
  // spilling into the flag's bit.
  bytes[kRecordState] = static_cast<char>((record.state & 0x07) << 4 | (record.flag ? 0x80 : 0x00));
  return bytes;
}

NuclideRecord decode_nuclide_record(std::string_view bytes) {
  assert(bytes.size() >= kNuclideRecordSize);
  // Goes through unsigned char because plain char may be signed, which would make bytes from 0x80
  // up negative.
  auto byte = [&](std::size_t offset) { return static_cast<unsigned char>(bytes[offset]); };
  NuclideRecord record;
  record.z = byte(kRecordZ);
  record.n = byte(kRecordN);
  record.carried = static_cast<std::uint8_t>(byte(kRecordCarried) & 0x0F);
  record.state = static_cast<std::uint8_t>(byte(kRecordState) >> 4 & 0x07);
  record.flag = (byte(kRecordState) & 0x80) != 0;
  return record;
}

std::string encode_col2(const std::vector<NuclideRecord>& records) {
  std::string bytes;
  bytes.reserve(records.size() * kNuclideRecordSize);
  for (const NuclideRecord& record : records) {
    const std::array<char, kNuclideRecordSize> encoded = encode_nuclide_record(record);
    bytes.append(encoded.data(), encoded.size());
  }
  return bytes;
}

std::vector<NuclideRecord> decode_col2(std::string_view bytes) {
  std::vector<NuclideRecord> records(nuclide_record_count(bytes.size()));
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The view runs on to the end of bytes, but only its first nine are read. With 20 bytes there
    // are two records, at 0 and 9.
    records[i] = decode_nuclide_record(bytes.substr(i * kNuclideRecordSize));
  }
  return records;
}

std::string encode_fat(const std::vector<std::int16_t>& first_indexes) {
  std::string bytes;
  bytes.reserve(first_indexes.size() * kMassIndexEntrySize);
  for (std::int16_t first : first_indexes) put_u16_le(bytes, static_cast<std::uint16_t>(first));
  return bytes;
}

std::vector<std::int16_t> decode_fat(std::string_view bytes) {
  std::size_t count = bytes.size() / kMassIndexEntrySize;
  if (count > kMassIndexCapacity) count = kMassIndexCapacity;
  std::vector<std::int16_t> first(count);
  for (std::size_t a = 0; a < count; ++a) {
    // The cast brings back the sign: FF FF is read as 65535 and becomes -1.
    first[a] = static_cast<std::int16_t>(get_u16_le(bytes, kMassIndexEntrySize * a));
  }
  return first;
}

std::string encode_check_file(const CheckFile& check) {
  std::string bytes(check.leading.data(), check.leading.size());
  bytes.append(check.trailer.bytes.data(), check.trailer.bytes.size());
  return bytes;
}

std::optional<ChartTrailer> decode_chart_trailer(std::string_view bytes) {
  // Must come first, as the trailer's bytes are indexed without a check.
  if (bytes.size() < kCheckFileSize) return std::nullopt;
  ChartTrailer trailer;
  trailer.bytes = {bytes[kCheckTrailerOffset], bytes[kCheckTrailerOffset + 1]};
  return trailer;
}

}  // namespace formats
