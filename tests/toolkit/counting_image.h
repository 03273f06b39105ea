#pragma once
// An image that counts how often the form asks it to paint.
#include <string>

#include "toolkit/form.h"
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

// Adds a counting box at `r` showing a plain picture of its size in `fill`.
inline CountingImage& AddCountingBox(Form& form, const std::string& name, const Rect& r,
                                     Color fill) {
  auto& box = form.add<CountingImage>(name, r);
  box.setPicture(Picture(Bitmap(r.width(), r.height(), fill), PictureFormat::Bitmap));
  return box;
}

}  // namespace tk
