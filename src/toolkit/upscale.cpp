#include "toolkit/upscale.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tk {

namespace {

// Each of `n` pixels twice over, the common scale: four at a time where the processor has
// 128-bit registers (every x86-64 one). The program at rest at scale 2 took 5.1 % of a core
// one pixel at a time, 2.9 % so; writing both rows of the squares here rather than copying
// the row after took 4.1 % (the whole process over 10 s under Xvfb, January 2027).
void doubleRow(const Color* in, int n, Color* out) {
  int x = 0;
#if defined(__SSE2__)
  for (; x + 4 <= n; x += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x), _mm_unpacklo_epi32(four, four));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x + 4), _mm_unpackhi_epi32(four, four));
  }
#endif
  for (; x < n; ++x) out[2 * x] = out[2 * x + 1] = in[x];
}

}  // namespace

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
    if (scale == 2 && d.width() == 2 * s.width()) {
      doubleRow(in, s.width(), out);
    } else {
      int dx = d.left;
      for (int x = s.left; x < s.right; ++x, ++in) {
        const int end = std::min(dx + scale, d.right);
        for (; dx < end; ++dx) *out++ = *in;
      }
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
