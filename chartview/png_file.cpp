// PNG encoding into memory; see png_file.h.
#include "chartview/png_file.h"

#include "chartview/png_stream.h"

namespace viewer {

bool encode_png(const Image& image, std::string& out, std::string& error) {
  out.clear();
  // A failed append (out of memory) throws, which the stream takes for a
  // sink that cannot store.
  PngStream png([&out](const std::uint8_t* data, std::size_t size) {
    out.append(reinterpret_cast<const char*>(data), size);
    return true;
  });
  bool written = png.begin(image.width(), image.height(), image.palette());
  for (int y = 0; written && y < image.height(); ++y) written = png.write_row(image.row(y));
  if (written) written = png.finish();
  if (!written) {
    error = png.error();
    out.clear();
  }
  return written;
}

}  // namespace viewer
