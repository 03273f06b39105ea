#pragma once
// A picture whose every pixel differs from every other (alpha byte 0, as our colours have
// it): a pixel copied from the wrong place shows.
#include <cstdint>

#include "toolkit/bitmap.h"

namespace tk::test {

inline Bitmap numbered(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.setPixel(x, y, Color(0x010000u * uint32_t(y) + uint32_t(x)));
  return b;
}

}  // namespace tk::test
