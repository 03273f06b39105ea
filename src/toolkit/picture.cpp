/*
 * Turns a picture into pixels: bitmap() caches what a source renders, pixelsAt() asks the source
 * anew on each call.
 */
#include "toolkit/picture.h"

#include "toolkit/scale.h"

namespace tk {

const Bitmap& Picture::bitmap() const {
  // Static, so the returned reference outlives the call.
  static const Bitmap kEmpty;
  if (pixels_) return *pixels_;
  if (!source_) return kEmpty;
  if (!full_) full_ = source_->render(source_->size());
  return *full_;
}

std::shared_ptr<const Bitmap> Picture::pixelsAt(Size size) const {
  if (source_) return source_->render(size);
  if (!pixels_) return std::make_shared<const Bitmap>();
  if (pixels_->size() == size) return pixels_;
  return std::make_shared<const Bitmap>(scalePicture(*pixels_, size.w, size.h));
}

}  // namespace tk
