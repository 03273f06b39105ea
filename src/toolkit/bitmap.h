#pragma once
// A 24-bit picture in memory: rows top to bottom, one 0x00RRGGBB word per pixel.
// An optional alpha plane serves pictures decoded with transparency (PNG alpha, GIF
// transparent index); drawing code that does not care ignores it.
#include <cstdint>
#include <vector>

#include "toolkit/color.h"
#include "toolkit/geometry.h"

namespace tk {

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Color fill = colors::white);

  int width() const { return w_; }
  int height() const { return h_; }
  Size size() const { return {w_, h_}; }
  Rect bounds() const { return {0, 0, w_, h_}; }
  bool empty() const { return w_ == 0 || h_ == 0; }

  Color pixel(int x, int y) const { return px_[size_t(y) * w_ + x]; }
  void setPixel(int x, int y, Color c) { px_[size_t(y) * w_ + x] = c; }
  Color* row(int y) { return px_.data() + size_t(y) * w_; }
  const Color* row(int y) const { return px_.data() + size_t(y) * w_; }
  Color* data() { return px_.data(); }
  const Color* data() const { return px_.data(); }

  // Alpha plane, 0 transparent .. 255 opaque; empty when the picture is fully opaque.
  bool hasAlpha() const { return !alpha_.empty(); }
  const std::vector<uint8_t>& alpha() const { return alpha_; }
  std::vector<uint8_t>& alpha() { return alpha_; }
  uint8_t alphaAt(int x, int y) const { return alpha_.empty() ? 255 : alpha_[size_t(y) * w_ + x]; }

  // Resizing keeps the overlapping top-left part and fills the rest.
  void resize(int width, int height, Color fill = colors::white);

  bool operator==(const Bitmap& o) const {
    return w_ == o.w_ && h_ == o.h_ && px_ == o.px_ && alpha_ == o.alpha_;
  }

 private:
  int w_ = 0, h_ = 0;
  std::vector<Color> px_;
  std::vector<uint8_t> alpha_;
};

}  // namespace tk
