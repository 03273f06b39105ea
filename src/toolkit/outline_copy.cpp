/*
 * Turns an outline's rectangles into sorted, separate spans for each row, then walks those spans
 * to copy a frame's pixels inside them and zero the gaps between. Because the spans of a row
 * neither overlap nor touch, one pass from left to right writes each pixel of the rectangle once.
 * The last function trims lists of rectangles by cutting others out of them.
 */
#include "toolkit/outline_copy.h"

#include <algorithm>
#include <cstring>

namespace tk {

OutlineSpans::OutlineSpans(Size size, const std::vector<Rect>& rects) : size_(size) {
  if (rects.empty()) return;
  const Rect all{0, 0, size.w, size.h};
  std::vector<std::vector<Span>> rows(size_t(std::max(size.h, 0)));
  for (const Rect& rect : rects) {
    const Rect r = rect.intersect(all);
    // Rectangles wholly outside the window add nothing. If all of them are, the rows stay empty
    // and the whole window is outside, which differs from having no outline.
    if (r.empty()) continue;
    for (int y = r.top; y < r.bottom; ++y) rows[size_t(y)].push_back({r.left, r.right});
  }
  rowStart_.reserve(rows.size() + 1);
  for (auto& row : rows) {
    rowStart_.push_back(spans_.size());
    // Sorted by left edge, a span can only join the last one kept: [0, 4), [4, 9) and [12, 15)
    // become [0, 9) and [12, 15).
    std::sort(row.begin(), row.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    for (const Span& s : row) {
      // Touching or overlapping spans become one.
      if (spans_.size() > rowStart_.back() && s.left <= spans_.back().right)
        spans_.back().right = std::max(spans_.back().right, s.right);
      else spans_.push_back(s);
    }
  }
  // The closing entry lets end(y) read rowStart_[y + 1] for the last row too.
  rowStart_.push_back(spans_.size());
}

namespace {

// The compositor takes the top byte as alpha: our colours leave it 0.
void copyOpaque(const Color* __restrict src, Color* __restrict dst, int n) {
  for (int x = 0; x < n; ++x) dst[x] = src[x] | 0xFF000000u;
}

void clear(Color* dst, int n) {
  if (n > 0) std::memset(dst, 0, size_t(n) * sizeof(Color));
}

}  // namespace

Rect copyInsideOutline(const Bitmap& src, Point at, const Rect& r, const OutlineSpans& outline,
                       Bitmap& dst) {
  // The clip is in dst's coordinates; subtracting `at` gives the matching place in src.
  const Rect c = r.intersect(dst.bounds()).intersect(src.bounds().offset(at.x, at.y));
  if (c.empty()) return {};
  const bool all = outline.all() || outline.size() != dst.size();
  for (int y = c.top; y < c.bottom; ++y) {
    const Color* row = src.row(y - at.y);
    const auto from = [&](int x) { return row + (x - at.x); };  // src's pixel under dst's x
    Color* to = dst.row(y);
    if (all) {
      copyOpaque(from(c.left), to + c.left, c.width());
      continue;
    }
    // x is the first pixel not yet written. For columns 2 to 10 and spans [0, 4) and [6, 12), it
    // copies 2 to 4, clears 4 to 6 and copies 6 to 10.
    int x = c.left;
    for (const OutlineSpans::Span* s = outline.begin(y); s != outline.end(y) && x < c.right; ++s) {
      if (s->right <= x) continue;
      const int inside = std::max(s->left, x);
      const int stop = std::min(s->right, c.right);
      if (inside >= stop) break;  // the span starts right of the rectangle
      clear(to + x, inside - x);
      copyOpaque(from(inside), to + inside, stop - inside);
      x = stop;
    }
    // Clears what lies right of the last span, or the whole row when it has none.
    clear(to + x, c.right - x);
  }
  return c;
}

std::vector<Rect> cutAway(const std::vector<Rect>& from, const std::vector<Rect>& cut,
                          size_t limit) {
  std::vector<Rect> out;
  std::vector<Rect> pieces, next;
  for (const Rect& r : from) {
    if (r.empty()) continue;
    pieces.assign(1, r);
    for (const Rect& k : cut) {
      // Each cut works on the pieces that the cuts before it left, so a piece that remains at the
      // end lies outside all of them.
      next.clear();
      for (const Rect& p : pieces) appendOutside(p, k, next);
      pieces.swap(next);
      if (pieces.empty()) break;
    }
    out.insert(out.end(), pieces.begin(), pieces.end());
    if (out.size() > limit) return from;
  }
  return out;
}

}  // namespace tk
