#include "toolkit/upscale.h"

#include <cstring>

namespace tk {

Rect upscaleRect(const Bitmap& src, const Rect& r, int scale, Bitmap& dst) {
  // Source pixels whose square reaches into dst at all.
  const Rect dstInSrc{0, 0, (dst.width() + scale - 1) / scale, (dst.height() + scale - 1) / scale};
  const Rect s = r.intersect(src.bounds()).intersect(dstInSrc);
  if (s.empty()) return {};
  const Rect d = Rect{s.left * scale, s.top * scale, s.right * scale, s.bottom * scale}.intersect(
      dst.bounds());
  const size_t rowBytes = size_t(d.width()) * sizeof(Color);
  for (int y = s.top; y < s.bottom; ++y) {
    const int dy0 = y * scale;
    const int dy1 = std::min(dy0 + scale, d.bottom);
    Color* out = dst.row(dy0) + d.left;
    const Color* in = src.row(y) + s.left;
    int dx = d.left;
    for (int x = s.left; x < s.right; ++x, ++in) {
      const int end = std::min(dx + scale, d.right);
      for (; dx < end; ++dx) *out++ = *in;
    }
    // The other rows of the squares are the same row again.
    const Color* first = dst.row(dy0) + d.left;
    for (int dy = dy0 + 1; dy < dy1; ++dy) std::memcpy(dst.row(dy) + d.left, first, rowBytes);
  }
  return d;
}

std::vector<Rect> upscaleRects(const Bitmap& src, const std::vector<Rect>& rects, int scale,
                               Bitmap& dst) {
  std::vector<Rect> out;
  out.reserve(rects.size());
  for (const Rect& r : rects)
    if (const Rect d = upscaleRect(src, r, scale, dst); !d.empty()) out.push_back(d);
  return out;
}

Bitmap upscaled(const Bitmap& src, int scale) {
  Bitmap out(src.width() * scale, src.height() * scale);
  upscaleRect(src, src.bounds(), scale, out);
  if (src.hasAlpha()) {
    std::vector<uint8_t>& a = out.alpha();
    a.resize(size_t(out.width()) * out.height());
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x)
        a[size_t(y) * out.width() + x] = src.alphaAt(x / scale, y / scale);
  }
  return out;
}

}  // namespace tk
