// Row-by-row PNG encoding with libpng; see png_stream.h.
//
// libpng reports errors by longjmp to the setjmp in guarded(): between the
// two stand only the lambda that guarded() runs, libpng's own frames and the
// callbacks below, and none of them holds an object with a destructor when
// libpng's error path is taken (the callbacks let no C++ exception escape).
#include "chartview/png_stream.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>

namespace viewer {

struct PngStreamAccess {
  static void write_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* stream = static_cast<PngStream*>(png_get_io_ptr(png));
    bool stored = false;
    try {
      stored = stream->sink_(data, length);
    } catch (...) {
      stored = false;
    }
    if (!stored) png_error(png, "the picture cannot be stored");
  }

  static void on_error(png_structp png, png_const_charp message) {
    auto* stream = static_cast<PngStream*>(png_get_error_ptr(png));
    std::strncpy(stream->message_, message, sizeof stream->message_ - 1);
    png_longjmp(png, 1);
  }
};

namespace {

void flush_bytes(png_structp) {}
void on_warning(png_structp, png_const_charp) {}

}  // namespace

template <typename F>
bool PngStream::guarded(F&& work) {
  if (setjmp(png_jmpbuf(png_))) {
    failed_ = true;
    error_ = message_;
    return false;
  }
  work();
  return true;
}

PngStream::PngStream(Sink sink) : sink_(std::move(sink)) {}

PngStream::~PngStream() {
  if (png_ != nullptr) png_destroy_write_struct(&png_, &info_);
}

bool PngStream::begin(int width, int height, const std::vector<Rgb>& palette) {
  if (failed_ || png_ != nullptr) return false;
  if (width < 1 || height < 1 || palette.empty() || palette.size() > 256) {
    failed_ = true;
    error_ = "a picture without pixels or with an unfit palette";
    return false;
  }
  png_color colours[256];
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colours[i] = {palette[i].red, palette[i].green, palette[i].blue};
  }
  png_ =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, this, PngStreamAccess::on_error, on_warning);
  if (png_ != nullptr) info_ = png_create_info_struct(png_);
  if (info_ == nullptr) {
    failed_ = true;
    error_ = "cannot start the PNG encoder";
    return false;
  }
  bool started = guarded([&] {
    png_set_write_fn(png_, this, PngStreamAccess::write_bytes, flush_bytes);
    // Tall pictures are the point: the default limit is a million rows.
    png_set_user_limits(png_, static_cast<png_uint_32>(kMaxPngHeight),
                        static_cast<png_uint_32>(kMaxPngHeight));
    png_set_IHDR(png_, info_, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png_, info_, colours, static_cast<int>(palette.size()));
    // Chosen by measurement on the example chart (1977 x 1303 pixels): each
    // row taken as its difference from the row above (the chart's cells run
    // down many rows alike) and the differences' runs coded by zlib's run
    // strategy: 36 KB, the whole run in an eighth of the instructions that
    // zlib's best level took (26 KB; its compression was 87 % of the run).
    // zlib gives the same bytes for the same rows and settings, so a picture
    // is the same from run to run.
    png_set_filter(png_, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(png_, Z_RLE);
    png_set_compression_level(png_, 6);
    png_write_info(png_, info_);
  });
  if (!started) return false;
  width_ = width;
  rows_left_ = height;
  return true;
}

bool PngStream::write_row(std::span<const std::uint8_t> row) {
  if (failed_ || png_ == nullptr) return false;
  if (rows_left_ == 0 || row.size() != static_cast<std::size_t>(width_)) {
    failed_ = true;
    error_ = "a row that does not fit the picture";
    return false;
  }
  if (!guarded([&] { png_write_row(png_, row.data()); })) return false;
  --rows_left_;
  return true;
}

bool PngStream::finish() {
  if (failed_ || png_ == nullptr) return false;
  if (rows_left_ != 0) {
    failed_ = true;
    error_ = "the picture lacks rows";
    return false;
  }
  return guarded([&] { png_write_end(png_, info_); });
}

}  // namespace viewer
