/*
 * Composes GIF frames one after another on a single bitmap with an alpha plane, and hands out
 * copies at a requested size. What a frame leaves behind is settled only when the next one is
 * drawn, so its disposal, area and any saved pixels are remembered between calls. Frames must
 * therefore be drawn in file order, with a clear before starting again.
 */
#include "media/gif_screen.h"

#include <algorithm>

#include "media/decode_support.h"
#include "toolkit/scale.h"

namespace media::detail::gif {

Screen::Screen(tk::Size size, tk::Color background)
    : pixels_(size.w, size.h, background), background_(background) {
  // Also creates the alpha plane, which the other methods index without checking.
  clear();
}

void Screen::clear() {
  fill(pixels_.bounds());
  // Forgetting the last frame keeps a new run from restoring pixels saved in the previous one.
  lastDisposal_ = Disposal::Keep;
  lastArea_ = {};
}

void Screen::fill(const tk::Rect& area) {
  auto& alpha = pixels_.alpha();
  alpha.resize(size_t(pixels_.width()) * pixels_.height());
  for (int y = area.top; y < area.bottom; ++y) {
    std::fill_n(pixels_.row(y) + area.left, area.width(), background_);
    std::fill_n(alpha.data() + size_t(y) * pixels_.width() + area.left, area.width(), 0);
  }
}

// Saved rows are packed without the screen's stride: for an area 30 wide with top 20, screen row
// 22 starts at 60.
void Screen::save(const tk::Rect& area) {
  const size_t w = size_t(area.width());
  savedColours_.resize(w * area.height());
  savedAlpha_.resize(w * area.height());
  for (int y = area.top; y < area.bottom; ++y) {
    const size_t at = size_t(y - area.top) * w;
    std::copy_n(pixels_.row(y) + area.left, w, savedColours_.data() + at);
    std::copy_n(pixels_.alpha().data() + size_t(y) * pixels_.width() + area.left, w,
                savedAlpha_.data() + at);
  }
}

void Screen::disposeOfLast() {
  const tk::Rect& area = lastArea_;
  if (lastDisposal_ == Disposal::Background) fill(area);
  if (lastDisposal_ == Disposal::Previous) {
    const size_t w = size_t(area.width());
    for (int y = area.top; y < area.bottom; ++y) {
      const size_t at = size_t(y - area.top) * w;
      std::copy_n(savedColours_.data() + at, w, pixels_.row(y) + area.left);
      std::copy_n(savedAlpha_.data() + at, w,
                  pixels_.alpha().data() + size_t(y) * pixels_.width() + area.left);
    }
  }
  lastDisposal_ = Disposal::Keep;
}

void Screen::draw(const FrameHeader& header, const FramePixels& pixels) {
  // Must come before save, or the saved rectangle would still contain the previous frame where it
  // should have been cleared or restored.
  disposeOfLast();
  const tk::Rect& area = pixels.area;
  if (header.control.disposal == Disposal::Previous) save(area);
  lastDisposal_ = header.control.disposal;
  lastArea_ = area;

  auto& alpha = pixels_.alpha();
  const int transparent = header.control.transparent;
  for (int y = area.top; y < area.bottom; ++y) {
    const size_t row = size_t(y - area.top);
    if (!pixels.decoded[row]) continue;  // damage stopped the frame before this row
    const uint8_t* index = pixels.indices.data() + row * area.width();
    tk::Color* colour = pixels_.row(y) + area.left;
    uint8_t* a = alpha.data() + size_t(y) * pixels_.width() + area.left;
    for (int x = 0; x < area.width(); ++x) {
      // Skipped pixels keep the colour and alpha of earlier frames. Without a transparent index
      // the value is -1, which no byte equals, so every pixel is painted.
      if (index[x] == transparent) continue;
      colour[x] = header.palette[index[x]];
      a[x] = 255;
    }
  }
}

tk::Bitmap Screen::at(tk::Size size) const {
  const auto& alpha = pixels_.alpha();
  const bool opaque = std::all_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a == 255; });
  if (size == pixels_.size()) {
    tk::Bitmap copy = pixels_;
    // Swapping with an empty vector releases the copy's plane; the screen keeps its own for later
    // frames.
    if (opaque) std::vector<uint8_t>().swap(copy.alpha());
    return copy;
  }
  // Row by row, so that an opaque screen needs no copy without its alpha plane.
  tk::RowScaler scaler(pixels_.size(), size, !opaque);
  for (int y = 0; y < pixels_.height(); ++y)
    scaler.addRow(pixels_.row(y), opaque ? nullptr : alpha.data() + size_t(y) * pixels_.width());
  tk::Bitmap reduced = scaler.finish();
  // The earlier test covered the screen's pixels, so the scaled alpha values are tested
  // separately.
  dropOpaqueAlpha(reduced);
  return reduced;
}

}  // namespace media::detail::gif
