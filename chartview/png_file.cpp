// PNG encoding with libpng; see png_file.h.
//
// libpng reports errors by longjmp to the setjmp in encode(): between the
// two stand only libpng's own frames and write_bytes(), which lets no C++
// exception escape, and encode() holds no object with a destructor.
#include "chartview/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

namespace viewer {
namespace {

struct Sink {
  std::string* out = nullptr;
  char message[200] = {};
};

void write_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  bool stored = true;
  try {
    sink->out->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    stored = false;
  }
  if (!stored) png_error(png, "out of memory");
}

void flush_bytes(png_structp) {}

void on_error(png_structp png, png_const_charp message) {
  auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
  std::strncpy(sink->message, message, sizeof sink->message - 1);
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// Everything between setjmp and the end of libpng's work; see the top.
bool encode(const Image& image, const png_color* colours, int colour_count, const png_bytep* rows,
            Sink& sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, on_error, on_warning);
  if (png == nullptr) {
    std::strcpy(sink.message, "cannot start the PNG encoder");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    std::strcpy(sink.message, "cannot start the PNG encoder");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, write_bytes, flush_bytes);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
               static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, colour_count);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool encode_png(const Image& image, std::string& out, std::string& error) {
  out.clear();
  if (image.width() < 1 || image.height() < 1 || image.palette().empty() ||
      image.palette().size() > 256) {
    error = "a picture without pixels or with an unfit palette";
    return false;
  }
  std::vector<png_color> colours;
  for (const Rgb& rgb : image.palette()) colours.push_back({rgb.red, rgb.green, rgb.blue});
  std::vector<png_bytep> rows;
  for (int y = 0; y < image.height(); ++y) {
    rows.push_back(const_cast<png_bytep>(image.row(y).data()));
  }
  Sink sink;
  sink.out = &out;
  if (!encode(image, colours.data(), static_cast<int>(colours.size()), rows.data(), sink)) {
    error = sink.message;
    out.clear();
    return false;
  }
  return true;
}

}  // namespace viewer
