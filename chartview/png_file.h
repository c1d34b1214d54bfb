// PNG encoding of an indexed picture, with libpng, into memory: an 8-bit
// palette PNG with the picture's palette, no time stamp, so the same picture
// always gives the same bytes.
#pragma once

#include <string>

#include "chartview/image.h"

namespace viewer {

// The PNG file of image in out; false (and a reason in error) when libpng
// fails.
bool encode_png(const Image& image, std::string& out, std::string& error);

}  // namespace viewer
