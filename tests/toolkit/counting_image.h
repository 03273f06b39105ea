#pragma once
// An image that counts how often the form asks it to paint.
#include "toolkit/image.h"

namespace tk {

class CountingImage : public Image {
 public:
  using Image::Image;
  void paint(Bitmap& frame, const Rect& clip) override {
    ++paints;
    Image::paint(frame, clip);
  }
  int paints = 0;
};

}  // namespace tk
