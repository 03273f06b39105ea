#pragma once
// Copies of a frame's rectangles into a window's 32-bit ARGB pixels that are opaque inside the
// window's outline and transparent (all 0) outside it, as a compositor takes a window cut to a
// shape (the Wayland buffers: sdl/wayland_window.cpp). The outline is kept as the spans of each
// row that lie inside it, so a copy reads nothing but the pixels it copies.
#include <vector>

#include "toolkit/bitmap.h"

namespace tk {

class OutlineSpans {
 public:
  struct Span {
    int left, right;  // [left, right)
  };

  // No outline: every pixel of a window of any size is inside.
  OutlineSpans() = default;
  // The union of `rects` (clipped to `size`) in a window of `size`; an empty list is no
  // outline.
  OutlineSpans(Size size, const std::vector<Rect>& rects);

  // True where there is no outline: every pixel is inside.
  bool all() const { return rowStart_.empty(); }
  Size size() const { return size_; }
  // The spans inside the outline on row y, left to right, apart from one another; every row of
  // `size()` has an entry (possibly none).
  const Span* begin(int y) const { return spans_.data() + rowStart_[size_t(y)]; }
  const Span* end(int y) const { return spans_.data() + rowStart_[size_t(y) + 1]; }

 private:
  Size size_;
  std::vector<Span> spans_;
  std::vector<size_t> rowStart_;  // spans of row y: [rowStart_[y], rowStart_[y + 1])
};

// Writes the part `r` of `dst` (clipped to it and to `src` placed at `at`) from the pixels of
// `src` that lie there: opaque inside `outline` (alpha 255 over src's colour), 0 outside it.
// An outline of another size than `dst` counts as none. Returns the rectangle written.
Rect copyInsideOutline(const Bitmap& src, Point at, const Rect& r, const OutlineSpans& outline,
                       Bitmap& dst);

// What of `from` no rectangle of `cut` covers, as rectangles (pieces of one rectangle do not
// overlap one another; pieces of two may). Where the cutting would leave more than `limit`
// pieces, `from` itself: more to copy, never less.
std::vector<Rect> cutAway(const std::vector<Rect>& from, const std::vector<Rect>& cut,
                          size_t limit = 256);

}  // namespace tk
