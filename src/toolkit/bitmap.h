#pragma once
// A 24-bit picture in memory: rows top to bottom, one 0x00RRGGBB word per pixel.
// An optional alpha plane serves pictures decoded with transparency (PNG alpha, GIF
// transparent index); drawing code that does not care ignores it.
// A bitmap normally owns its pixels; a view (Bitmap::view) draws into pixels owned elsewhere,
// such as a window's own or a part of another bitmap (rows `stride` pixels apart), and
// becomes an owning bitmap again when copied or resized.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "toolkit/color.h"
#include "toolkit/geometry.h"
#include "toolkit/pixel_allocator.h"

namespace tk {

// Sets `n` pixels from `p` on to `c`: byte-wise where the colour's four bytes are alike
// (black), which the C library does many pixels at a time.
inline void fillPixels(Color* p, size_t n, Color c) {
  if (c == (c & 0xFFu) * 0x01010101u) std::memset(p, int(c & 0xFFu), n * sizeof(Color));
  else std::fill(p, p + n, c);
}

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Color fill = colors::white);
  // Rows of `width` pixels, each `stride` pixels after the one before (`width` when 0), that
  // outlive the view.
  static Bitmap view(Color* pixels, int width, int height, int stride = 0);
  // The part `r` of `whole` (clipped to it) as a view of its pixels.
  static Bitmap view(Bitmap& whole, const Rect& r);
  Bitmap(const Bitmap& o);
  Bitmap(Bitmap&& o) noexcept;
  Bitmap& operator=(const Bitmap& o);
  Bitmap& operator=(Bitmap&& o) noexcept;
  bool isView() const { return data_ != nullptr && data_ != px_.data(); }

  int width() const { return w_; }
  int height() const { return h_; }
  Size size() const { return {w_, h_}; }
  Rect bounds() const { return {0, 0, w_, h_}; }
  bool empty() const { return w_ == 0 || h_ == 0; }

  Color pixel(int x, int y) const { return data_[size_t(y) * stride_ + x]; }
  void setPixel(int x, int y, Color c) { data_[size_t(y) * stride_ + x] = c; }
  Color* row(int y) { return data_ + size_t(y) * stride_; }
  const Color* row(int y) const { return data_ + size_t(y) * stride_; }
  // All pixels, row after row: only where the rows follow one another (contiguous()).
  Color* data() { return data_; }
  const Color* data() const { return data_; }
  bool contiguous() const { return stride_ == w_; }

  // Alpha plane, 0 transparent .. 255 opaque; empty when the picture is fully opaque.
  bool hasAlpha() const { return !alpha_.empty(); }
  const std::vector<uint8_t>& alpha() const { return alpha_; }
  std::vector<uint8_t>& alpha() { return alpha_; }
  uint8_t alphaAt(int x, int y) const { return alpha_.empty() ? 255 : alpha_[size_t(y) * w_ + x]; }

  // Resizing keeps the overlapping top-left part and fills the rest.
  void resize(int width, int height, Color fill = colors::white);

  bool operator==(const Bitmap& o) const;

 private:
  int w_ = 0, h_ = 0;
  int stride_ = 0;  // pixels from one row to the next: w_ unless a view says otherwise
  std::vector<Color, PixelAllocator<Color>> px_;  // the pixels, unless this is a view
  Color* data_ = nullptr;                         // px_.data() or the viewed pixels
  std::vector<uint8_t> alpha_;
};

}  // namespace tk
