#pragma once
// A strip of equal-sized frames, numbered from 0.
#include <vector>

#include "toolkit/image.h"

namespace tk {

class ImageList {
 public:
  ImageList() = default;
  // Cuts `strip` (frames laid left to right) into frames of frameWidth x strip height.
  ImageList(const Bitmap& strip, int frameWidth);

  int count() const { return static_cast<int>(frames_.size()); }
  int width() const { return width_; }
  int height() const { return height_; }
  const Picture& frame(int k) const { return frames_.at(k); }

  // Shows frame k in the box (a bitmap of the frame size); k outside 0..count-1 does nothing.
  void GetBitmap(int k, Image& box) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Picture> frames_;
};

}  // namespace tk
