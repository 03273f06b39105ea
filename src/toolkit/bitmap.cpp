/*
 * Holds a rectangle of pixels that is either owned in px_ or borrowed from elsewhere, with data_
 * pointing at whichever applies. Copying yields owned, tightly packed pixels, while moving keeps a
 * view a view. Whatever replaces px_ must set data_ again, and a view lasts only as long as the
 * memory it borrows.
 */
#include "toolkit/bitmap.h"

#include <algorithm>

#include "toolkit/prefault.h"

namespace tk {

Bitmap::Bitmap(int width, int height, Color fill)
    : w_(width > 0 ? width : 0), h_(height > 0 ? height : 0), stride_(w_) {
  const size_t count = size_t(w_) * h_;
  // Reserving first lets the prefault work on the final block; assign then fits without
  // reallocating.
  px_.reserve(count);
  prefaultLarge(px_.data(), count * sizeof(Color));
  px_.assign(count, fill);
  data_ = px_.data();
}

Bitmap Bitmap::view(Color* pixels, int width, int height, int stride) {
  Bitmap b;
  b.w_ = pixels ? std::max(width, 0) : 0;
  b.h_ = pixels ? std::max(height, 0) : 0;
  // A stride of 0 or less means packed rows, and one below the width is raised to it.
  b.stride_ = std::max(stride > 0 ? stride : b.w_, b.w_);
  b.data_ = pixels;
  return b;
}

Bitmap Bitmap::view(Bitmap& whole, const Rect& r) {
  const Rect part = r.intersect(whole.bounds());
  if (part.empty()) return Bitmap();
  // The whole bitmap's stride is kept, so stepping down a row skips the pixels outside the part.
  return view(whole.row(part.top) + part.left, part.width(), part.height(), whole.stride_);
}

Bitmap::Bitmap(const Bitmap& o) : w_(o.w_), h_(o.h_), stride_(o.w_), alpha_(o.alpha_) {
  if (o.contiguous()) {
    px_.assign(o.data_, o.data_ + size_t(w_) * h_);
  } else {
    px_.reserve(size_t(w_) * h_);
    for (int y = 0; y < h_; ++y) px_.insert(px_.end(), o.row(y), o.row(y) + w_);
  }
  data_ = px_.data();
}

Bitmap::Bitmap(Bitmap&& o) noexcept
    : w_(o.w_), h_(o.h_), stride_(o.stride_), alpha_(std::move(o.alpha_)) {
  // Asked before px_ is moved, while the source is still intact.
  const bool view = o.isView();
  px_ = std::move(o.px_);
  data_ = view ? o.data_ : px_.data();
  o.w_ = o.h_ = o.stride_ = 0;
  o.data_ = nullptr;
}

Bitmap& Bitmap::operator=(const Bitmap& o) {
  // The copy is complete before the target changes, so a failed allocation leaves it as it was.
  if (this != &o) *this = Bitmap(o);
  return *this;
}

Bitmap& Bitmap::operator=(Bitmap&& o) noexcept {
  if (this == &o) return *this;
  const bool view = o.isView();
  w_ = o.w_;
  h_ = o.h_;
  stride_ = o.stride_;
  px_ = std::move(o.px_);
  alpha_ = std::move(o.alpha_);
  data_ = view ? o.data_ : px_.data();
  o.w_ = o.h_ = o.stride_ = 0;
  o.data_ = nullptr;
  return *this;
}

bool Bitmap::operator==(const Bitmap& o) const {
  // Strides are not compared: a view equals its packed copy.
  if (w_ != o.w_ || h_ != o.h_ || alpha_ != o.alpha_) return false;
  for (int y = 0; y < h_; ++y)
    if (!std::equal(row(y), row(y) + w_, o.row(y))) return false;
  return true;
}

void Bitmap::resize(int width, int height, Color fill) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  std::vector<Color, PixelAllocator<Color>> px(size_t(width) * height, fill);
  std::vector<uint8_t> alpha;
  if (!alpha_.empty()) alpha.assign(size_t(width) * height, 255);
  for (int y = 0; y < std::min(height, h_); ++y)
    for (int x = 0; x < std::min(width, w_); ++x) {
      // Widening from 2 to 4 moves pixel (1,1) from index 3 to 5.
      px[size_t(y) * width + x] = row(y)[x];
      if (!alpha.empty()) alpha[size_t(y) * width + x] = alpha_[size_t(y) * w_ + x];
    }
  w_ = width;
  h_ = height;
  stride_ = width;
  px_ = std::move(px);
  data_ = px_.data();
  alpha_ = std::move(alpha);
}

}  // namespace tk
