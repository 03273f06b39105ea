#pragma once
// An immutable picture with shared pixels: copying a Picture shares them, so handing a large
// picture from one box to another costs nothing. A picture is either plain pixels or a source
// that makes its pixels at the size they are shown (a decoded file).
#include <memory>

#include "toolkit/bitmap.h"
#include "toolkit/picture_source.h"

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
  Picture(std::shared_ptr<const PictureSource> source, PictureFormat format)
      : source_(std::move(source)), format_(format) {}

  bool empty() const { return width() == 0 || height() == 0; }
  // The pixels at natural size; a source makes them once and keeps them.
  const Bitmap& bitmap() const;
  // The pixels at exactly `size`, made as cheaply as the picture allows.
  std::shared_ptr<const Bitmap> pixelsAt(Size size) const;
  // Plain pixels only (null for a source).
  const std::shared_ptr<const Bitmap>& shared() const { return pixels_; }
  const std::shared_ptr<const PictureSource>& source() const { return source_; }
  PictureFormat format() const { return format_; }
  Size size() const { return {width(), height()}; }
  int width() const { return pixels_ ? pixels_->width() : source_ ? source_->size().w : 0; }
  int height() const { return pixels_ ? pixels_->height() : source_ ? source_->size().h : 0; }
  bool sharesPixelsWith(const Picture& o) const {
    return (pixels_ && pixels_ == o.pixels_) || (source_ && source_ == o.source_);
  }

 private:
  std::shared_ptr<const Bitmap> pixels_;
  std::shared_ptr<const PictureSource> source_;
  // The natural-size pixels of a source, once asked for.
  mutable std::shared_ptr<const Bitmap> full_;
  PictureFormat format_ = PictureFormat::Bitmap;
};

}  // namespace tk
