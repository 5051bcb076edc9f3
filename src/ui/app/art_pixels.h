// The artwork's pictures as the build wrote them out (cmake/art_pixels.cpp):
// premultiplied ARGB32 pixels, row by row, ready for a QImage without any
// decoding.
#pragma once

#include <cstdint>
#include <vector>

namespace pexo::ui {

struct ArtPixels {
  const char* name;  // the picture's file name without ".png"
  int width;
  int height;
  const std::uint32_t* pixels;
};

const std::vector<ArtPixels>& ArtPictures();

}  // namespace pexo::ui
