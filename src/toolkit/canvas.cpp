#include "toolkit/canvas.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "toolkit/text_renderer.h"

namespace tk {

void Canvas::changed(const Rect& r) {
  Rect c = r.intersect(area());
  if (!c.empty() && onChange) onChange(c);
}

void Canvas::fill(Rect r, Color c) {
  r = r.intersect(area());
  if (r.empty()) return;
  for (int y = r.top; y < r.bottom; ++y) fillPixels(bmp_->row(y) + r.left, size_t(r.width()), c);
}

void Canvas::SetPixel(int x, int y, Color c) {
  prepare();
  if (!area().contains({x, y})) return;
  bmp_->setPixel(x, y, c);
  changed({x, y, x + 1, y + 1});
}

void Canvas::FillRect(const Rect& r) {
  if (brush.clear) return;
  prepare();
  fill(r, brush.color);
  changed(r);
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return;  // an empty rectangle draws nothing, not even its outline
  prepare();
  if (!brush.clear) fill({x1, y1, x2, y2}, brush.color);
  // The outline runs through the outermost pixels (x1, y1) .. (x2-1, y2-1); a pen of width w
  // covers w pixels centred on that path.
  const int w = std::max(1, pen.width);
  const int lo = w / 2;
  const int ax = x1 - lo, ay = y1 - lo;          // outer corner
  const int bx = x2 - 1 - lo, by = y2 - 1 - lo;  // start of the far bands
  // A one-pixel outline in the brush's colour lies on the filled pixels already (the
  // analyser's bars, a hundred times a second).
  if (w == 1 && !brush.clear && pen.color == brush.color) {
    changed({x1, y1, x2, y2});
    return;
  }
  fill({ax, ay, bx + w, ay + w}, pen.color);  // top
  fill({ax, by, bx + w, by + w}, pen.color);  // bottom
  fill({ax, ay, ax + w, by + w}, pen.color);  // left
  fill({bx, ay, bx + w, by + w}, pen.color);  // right
  changed({ax, ay, bx + w, by + w});
}

namespace {

// Cuts the segment (x0, y0)-(x1, y1) to `box` (Liang-Barsky); false when it misses the box.
bool clipSegment(double& x0, double& y0, double& x1, double& y1, const Rect& box) {
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - box.left, box.right - x0, y0 - box.top, box.bottom - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
  }
  if (t0 > t1) return false;
  const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
  x1 = x0 + t1 * dx, y1 = y0 + t1 * dy;
  x0 = ax, y0 = ay;
  return true;
}

}  // namespace

void Canvas::LineTo(int x, int y) {
  prepare();
  const Point end{x, y};
  int64_t x0 = pos_.x, y0 = pos_.y, x1 = x, y1 = y;
  const int w = std::max(1, pen.width), lo = w / 2;
  const Rect a = area();
  // A line far longer than the surface is first cut to it (widened by the pen), so its cost
  // does not depend on how far outside it reaches. Ordinary lines are drawn untouched.
  const int64_t reach = 4 * int64_t(a.width() + a.height() + w) + 16;
  if (std::max(std::llabs(x1 - x0), std::llabs(y1 - y0)) > reach) {
    double fx0 = double(x0), fy0 = double(y0), fx1 = double(x1), fy1 = double(y1);
    const Rect box{a.left - w - 1, a.top - w - 1, a.right + w + 1, a.bottom + w + 1};
    if (!clipSegment(fx0, fy0, fx1, fy1, box)) {
      pos_ = end;
      return;
    }
    x0 = std::llround(fx0), y0 = std::llround(fy0), x1 = std::llround(fx1), y1 = std::llround(fy1);
  }
  // A straight run along a row or a column is one block of dots: filled at once.
  if ((x0 == x1) != (y0 == y1)) {
    const int64_t first = x0 == x1 ? y0 : x0, last = x0 == x1 ? y1 : x1;  // last excluded
    const int64_t lo64 = std::min(first, first < last ? last - 1 : last + 1);
    const int64_t hi64 = std::max(first, first < last ? last - 1 : last + 1);
    const Rect run = x0 == x1
                         ? Rect{int(x0) - lo, int(lo64) - lo, int(x0) - lo + w, int(hi64) - lo + w}
                         : Rect{int(lo64) - lo, int(y0) - lo, int(hi64) - lo + w, int(y0) - lo + w};
    fill(run, pen.color);
    pos_ = end;
    changed(run);
    return;
  }
  // Bresenham, end point excluded.
  const int64_t dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int64_t err = dx + dy;
  Rect dirty;
  while (x0 != x1 || y0 != y1) {
    const Rect dot{int(x0) - lo, int(y0) - lo, int(x0) - lo + w, int(y0) - lo + w};
    fill(dot, pen.color);
    dirty = dirty.unite(dot.intersect(a));
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  pos_ = end;
  changed(dirty);
}

int Canvas::TextWidth(std::string_view text) const {
  return TextRenderer::instance().textWidth(font, text);
}

int Canvas::TextHeight(std::string_view) const { return TextRenderer::instance().lineHeight(font); }

void Canvas::TextOut(int x, int y, std::string_view text) {
  prepare();
  const TextMask& mask = TextRenderer::instance().render(font, text);
  const Rect cell{x, y, x + mask.width, y + mask.height};
  if (!brush.clear) fill(cell, brush.color);
  const Rect vis = cell.intersect(area());
  const Color fg = font.color;
  for (int py = vis.top; py < vis.bottom; ++py) {
    // Index from the mask's own column so the pointer never leaves the mask.
    const uint8_t* cov = mask.coverage.data() + size_t(py - y) * mask.width;
    Color* row = bmp_->row(py);
    for (int px = vis.left; px < vis.right; ++px) {
      const int a = cov[px - x];
      if (a == 0) continue;
      const Color bg = row[px];
      auto mix = [a](int f, int b) { return (f * a + b * (255 - a) + 127) / 255; };
      row[px] = rgb(mix(red(fg), red(bg)), mix(green(fg), green(bg)), mix(blue(fg), blue(bg)));
    }
  }
  pos_ = {x + mask.width, y};
  changed(cell);
}

void Canvas::Draw(int x, int y, const Bitmap& src) { CopyRect(x, y, src, src.bounds()); }

void Canvas::CopyRect(int x, int y, const Bitmap& src, const Rect& from) {
  prepare();
  const Rect f = from.intersect(src.bounds());
  const Rect dst = Rect{x, y, x + f.width(), y + f.height()}.intersect(area());
  if (dst.empty()) return;
  for (int py = dst.top; py < dst.bottom; ++py) {
    const Color* s = src.row(f.top + py - y) + f.left + (dst.left - x);
    std::copy(s, s + dst.width(), bmp_->row(py) + dst.left);
  }
  changed(dst);
}

void Canvas::CopyChangedRows(int x, int y, const Bitmap& src, const Rect& from) {
  prepare();
  const Rect f = from.intersect(src.bounds());
  const Rect dst = Rect{x, y, x + f.width(), y + f.height()}.intersect(area());
  if (dst.empty()) return;
  const size_t rowBytes = size_t(dst.width()) * sizeof(Color);
  int runTop = -1;  // the first row of the run of changed rows being copied
  for (int py = dst.top; py < dst.bottom; ++py) {
    const Color* s = src.row(f.top + py - y) + f.left + (dst.left - x);
    Color* d = bmp_->row(py) + dst.left;
    if (std::memcmp(s, d, rowBytes) != 0) {
      std::copy(s, s + dst.width(), d);
      if (runTop < 0) runTop = py;
    } else if (runTop >= 0) {
      changed({dst.left, runTop, dst.right, py});
      runTop = -1;
    }
  }
  if (runTop >= 0) changed({dst.left, runTop, dst.right, dst.bottom});
}

}  // namespace tk
