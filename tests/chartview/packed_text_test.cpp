// The page's packed data: base64 of raw deflate, as the browser's
// DecompressionStream("deflate-raw") takes it, read back here with zlib and
// a base64 reader of the test's own, for texts of every length modulo 3
// (the padding) and one of the page's size.
#include "chartview/packed_text.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

// Collects four digits into one 24-bit group and takes up to three bytes from its top. YQ== gives
// 24, 16, 0, 0: the group's upper byte is 97, the letter a, and the two pads drop the other two
// bytes.
std::string from_base64(const std::string& text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  EXPECT_EQ(text.size() % 4, 0u) << text;
  for (std::size_t i = 0; i + 3 < text.size(); i += 4) {
    unsigned group = 0;
    int pad = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      std::size_t value = c == '=' ? 0 : digits.find(c);
      EXPECT_NE(value, std::string::npos) << c;
      pad += c == '=';
      group = group << 6 | static_cast<unsigned>(value);
    }
    out += static_cast<char>(group >> 16 & 255);
    if (pad < 2) out += static_cast<char>(group >> 8 & 255);
    if (pad < 1) out += static_cast<char>(group & 255);
  }
  return out;
}

std::string inflated(const std::string& bytes) {
  z_stream stream{};
  // Negative window bits make zlib expect raw deflate, with no header or checksum; 15 allows the
  // full 32 KiB window.
  EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
  // inflate is called once with Z_FINISH, so the whole text must fit here. The largest one is at
  // most 30000 times 11 bytes, 330,000, well under this 1 MiB.
  std::string out(1 << 20, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return out;
}

TEST(PackedText, ReadsBackAsItWasWrittenWithEveryPadding) {
  std::string large;
  for (int i = 0; i < 30000; ++i) large += std::to_string(i * 7919 % 65521) + " 1.6#;";
  for (const std::string& text :
       {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
        std::string("{\"s-n\":\"7367.8 1.6;;28670 2000#\"}"), std::string("\0\xff\n", 3), large}) {
    std::optional<std::string> packed = viewer::packed_text(text);
    ASSERT_TRUE(packed.has_value());
    EXPECT_EQ(packed->find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(inflated(from_base64(*packed)), text) << text.size();
  }
  // Base64 adds a third, so staying under half the text means the deflated bytes come to less than
  // about three eighths of it.
  EXPECT_LT(viewer::packed_text(large)->size(), large.size() / 2);
}

}  // namespace
