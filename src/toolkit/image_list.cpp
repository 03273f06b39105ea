/*
 * Cuts a horizontal strip into equal frames, either at once or when a count, size or frame is
 * first read; such reads pass through loaded(), which runs the pending maker and moves the result
 * in.
 */
#include "toolkit/image_list.h"

#include <utility>

namespace tk {

ImageList::ImageList(const Bitmap& strip, int frameWidth)
    : width_(frameWidth), height_(strip.height()) {
  if (frameWidth <= 0) return;
  // A remainder narrower than a frame is dropped: 70 pixels with frames of 32 give two.
  for (int x0 = 0; x0 + frameWidth <= strip.width(); x0 += frameWidth) {
    Bitmap frame(frameWidth, height_);
    for (int y = 0; y < height_; ++y)
      std::copy(strip.row(y) + x0, strip.row(y) + x0 + frameWidth, frame.row(y));
    frames_.emplace_back(std::move(frame), PictureFormat::Bitmap);
  }
}

ImageList ImageList::deferred(std::function<Bitmap()> strip, int frameWidth) {
  ImageList list;
  list.width_ = frameWidth;
  list.pending_ = std::move(strip);
  return list;
}

const ImageList& ImageList::loaded() const {
  if (pending_) {
    // pending_ is emptied before the maker runs, so it runs at most once even if it throws.
    const Bitmap strip = std::exchange(pending_, nullptr)();
    // No strip, no list: as if none had been given.
    ImageList made = strip.empty() ? ImageList() : ImageList(strip, width_);
    width_ = made.width_;
    height_ = made.height_;
    frames_ = std::move(made.frames_);
  }
  return *this;
}

void ImageList::GetBitmap(int k, Image& box) const {
  // count() has loaded a deferred strip by the time frames_ is read directly below.
  if (k < 0 || k >= count()) return;
  box.setPicture(frames_[k]);
}

}  // namespace tk
