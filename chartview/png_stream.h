// PNG encoding of an indexed picture row by row, with libpng: the rows are
// handed over one at a time and the encoded bytes go to a sink as they come,
// so a picture of any height is written with the memory of a few rows. An
// 8-bit palette PNG, no time stamp: the same rows always give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "chartview/image.h"

struct png_struct_def;
struct png_info_def;

namespace viewer {

// The most rows a PNG holds.
inline constexpr std::int64_t kMaxPngHeight = 0x7FFFFFFF;

class PngStream {
 public:
  // Takes the next encoded bytes; false when they cannot be stored.
  using Sink = std::function<bool(const std::uint8_t* data, std::size_t size)>;

  explicit PngStream(Sink sink);
  PngStream(const PngStream&) = delete;
  PngStream& operator=(const PngStream&) = delete;
  ~PngStream();

  // Writes the header of a width x height picture with this palette. Every
  // call gives false from the first failure on, with error() telling why.
  bool begin(int width, int height, const std::vector<Rgb>& palette);
  // The next row, width palette indices.
  bool write_row(std::span<const std::uint8_t> row);
  // Ends the picture once all height rows are written.
  bool finish();

  const std::string& error() const { return error_; }

 private:
  friend struct PngStreamAccess;

  // Runs work, a call of libpng, with libpng's errors caught; false, with
  // the stream failed, when it reported one.
  template <typename F>
  bool guarded(F&& work);

  Sink sink_;
  png_struct_def* png_ = nullptr;
  png_info_def* info_ = nullptr;
  int width_ = 0;
  int rows_left_ = 0;
  bool failed_ = false;
  std::string error_;
  char message_[200] = {};
};

}  // namespace viewer
