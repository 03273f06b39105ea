#pragma once
// A strip of equal-sized frames, numbered from 0.
#include <functional>
#include <vector>

#include "toolkit/image.h"

namespace tk {

class ImageList {
 public:
  ImageList() = default;
  // Cuts `strip` (frames laid left to right) into frames of frameWidth x strip height.
  ImageList(const Bitmap& strip, int frameWidth);
  // The same, with the strip made by `strip` only when a frame is first asked for: decoding
  // strips for animations that start later need not delay the start-up.
  static ImageList deferred(std::function<Bitmap()> strip, int frameWidth);

  int count() const { return static_cast<int>(loaded().frames_.size()); }
  int width() const { return loaded().width_; }
  int height() const { return loaded().height_; }
  const Picture& frame(int k) const { return loaded().frames_.at(k); }

  // Shows frame k in the box (a bitmap of the frame size); k outside 0..count-1 does nothing.
  void GetBitmap(int k, Image& box) const;

 private:
  const ImageList& loaded() const;

  // Filled in when a deferred strip is first asked for; what the list shows stays the same.
  mutable int width_ = 0, height_ = 0;
  mutable std::vector<Picture> frames_;
  mutable std::function<Bitmap()> pending_;  // makes the strip, until a frame is asked for
};

}  // namespace tk
