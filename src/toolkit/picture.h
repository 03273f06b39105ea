#pragma once
// An immutable picture with shared pixels: copying a Picture shares them, so handing a large
// picture from one box to another costs nothing.
#include <memory>

#include "toolkit/bitmap.h"

namespace tk {

// Where the pixels came from. Only a plain bitmap can be drawn on once it sits in a box.
enum class PictureFormat { Bitmap, Png, Jpeg, Gif };

class Picture {
 public:
  Picture() = default;
  Picture(Bitmap pixels, PictureFormat format)
      : pixels_(std::make_shared<const Bitmap>(std::move(pixels))), format_(format) {}
  Picture(std::shared_ptr<const Bitmap> pixels, PictureFormat format)
      : pixels_(std::move(pixels)), format_(format) {}

  bool empty() const { return !pixels_ || pixels_->empty(); }
  const Bitmap& bitmap() const { return *pixels_; }
  const std::shared_ptr<const Bitmap>& shared() const { return pixels_; }
  PictureFormat format() const { return format_; }
  int width() const { return pixels_ ? pixels_->width() : 0; }
  int height() const { return pixels_ ? pixels_->height() : 0; }
  bool sharesPixelsWith(const Picture& o) const { return pixels_ && pixels_ == o.pixels_; }

 private:
  std::shared_ptr<const Bitmap> pixels_;
  PictureFormat format_ = PictureFormat::Bitmap;
};

}  // namespace tk
