// The page's data packed; see packed_text.h.
#include "chartview/packed_text.h"

#include <zlib.h>

#include <cstdint>
#include <limits>

namespace viewer {
namespace {

// Takes three bytes per pass as one 24-bit group, first byte highest, and cuts it into four 6-bit
// digits. The single byte 0x4D gives the group 0x4D0000, so digits 19 and 16, then padding:
// "TQ==".
std::string base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    // The step through unsigned char matters where char is signed: a byte from 0x80 up would be
    // sign-extended, and in second or third place would overwrite the bits of the bytes before it.
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (left > 1)
      group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[(group >> 18) & 63];
    out += kDigits[(group >> 12) & 63];
    out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
    out += left > 2 ? kDigits[group & 63] : '=';
  }
  return out;
}

}  // namespace

std::optional<std::string> packed_text(std::string_view text) {
  // zlib counts its input in a uInt, so a longer text would be cut short by the cast to avail_in
  // below.
  if (text.size() > std::numeric_limits<uInt>::max()) return std::nullopt;
  z_stream stream{};
  // Window bits negative: raw deflate, as DecompressionStream("deflate-raw")
  // takes it.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::nullopt;
  }
  // deflateBound needs the initialised stream; with room for its worst case, a single deflate call
  // with Z_FINISH can reach the end.
  std::string compressed(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
  stream.avail_out = static_cast<uInt>(compressed.size());
  const int result = deflate(&stream, Z_FINISH);
  const std::size_t size = stream.total_out;
  deflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  compressed.resize(size);
  return base64(compressed);
}

}  // namespace viewer
