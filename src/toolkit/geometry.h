#pragma once
// Plain geometry in pixels. Rectangles are half-open: [left, right) x [top, bottom).
#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

namespace tk {

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;

  static Rect fromSize(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  Size size() const { return {right - left, bottom - top}; }
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  Rect intersect(const Rect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  // Smallest rectangle holding both; an empty side is ignored.
  Rect unite(const Rect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
  bool covers(const Rect& r) const {
    return r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom;
  }
  Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  // What of this rectangle lies around `inner`, a part of it: the bands above and below, then
  // the pieces left and right of it (some may be empty).
  std::array<Rect, 4> around(const Rect& inner) const {
    return {{{left, top, right, inner.top},
             {left, inner.bottom, right, bottom},
             {left, inner.top, inner.left, inner.bottom},
             {inner.right, inner.top, right, inner.bottom}}};
  }
  bool operator==(const Rect&) const = default;
};

// What of `r` lies outside `cut`, appended to `out`: `r` itself where they do not meet, else
// the non-empty pieces around their common part.
inline void appendOutside(const Rect& r, const Rect& cut, std::vector<Rect>& out) {
  const Rect common = r.intersect(cut);
  if (common.empty()) {
    out.push_back(r);
    return;
  }
  for (const Rect& piece : r.around(common))
    if (!piece.empty()) out.push_back(piece);
}

// Readable in test failures and logs.
inline std::ostream& operator<<(std::ostream& os, const Point& p) {
  return os << "(" << p.x << ", " << p.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Size& s) {
  return os << s.w << " x " << s.h;
}
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.left << ", " << r.top << ") " << r.width() << " x " << r.height();
}

}  // namespace tk
