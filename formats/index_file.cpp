/*
 * Packs an IndexFile into its fixed-size bytes and unpacks it again. Encoding appends the fields,
 * so its statements must keep the file order, while decoding reads at named offsets.
 */
#include "formats/index_file.h"

#include <cassert>

#include "formats/little_endian.h"

namespace formats {

std::string encode_index_file(const IndexFile& index) {
  std::string out;
  out.reserve(kIndexFileSize);
  out.push_back(static_cast<char>(index.sorted ? 1 : 0));
  put_u16_le(out, index.lignes);
  put_u32_le(out, static_cast<std::uint32_t>(index.cheksum));
  // Slots are written as given: a mass number without an entry must already hold kNoEntry, as a
  // fresh IndexFile has 0 there.
  for (std::int32_t position : index.pos) put_u32_le(out, static_cast<std::uint32_t>(position));
  assert(out.size() == kIndexFileSize);
  return out;
}

std::optional<IndexFile> decode_index_file(std::string_view bytes) {
  // The exact length keeps every read below in range.
  if (bytes.size() != kIndexFileSize) return std::nullopt;
  const auto type = static_cast<unsigned char>(bytes[kIndexTypeOffset]);
  if (type > 1) return std::nullopt;
  IndexFile index;
  index.sorted = type == 1;
  index.lignes = get_u16_le(bytes, kIndexLignesOffset);
  index.cheksum = static_cast<std::int32_t>(get_u32_le(bytes, kIndexCheksumOffset));
  for (int a = 1; a <= kIndexSlotCount; ++a) {
    index.pos[static_cast<std::size_t>(a - 1)] =
        static_cast<std::int32_t>(get_u32_le(bytes, index_slot_offset(a)));
  }
  return index;
}

}  // namespace formats
