/*
 * Builds the index file's bytes by appending the fields in file order, so the order of the calls
 * is the layout.
 */
#include "okapix/index/index_file.h"

#include <cassert>

namespace okapix {
namespace {

void put_u16_le(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void put_u32_le(std::string& out, std::uint32_t value) {
  // Shifting makes the low byte come first on any host: 0x01020304 goes out as 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

}  // namespace

std::string encode_index_file(const IndexFile& index) {
  std::string out;
  out.reserve(kIndexFileSize);
  out.push_back(static_cast<char>(index.sorted ? 1 : 0));
  put_u16_le(out, index.lignes);
  put_u32_le(out, static_cast<std::uint32_t>(index.cheksum));
  // The cast keeps the bits, so -1 becomes four FF bytes.
  for (std::int32_t position : index.pos) put_u32_le(out, static_cast<std::uint32_t>(position));
  assert(out.size() == kIndexFileSize);
  return out;
}

}  // namespace okapix
