#include "toolkit/dirty_region.h"

#include <algorithm>

namespace tk {
namespace {

long areaOf(const Rect& r) { return r.empty() ? 0 : long(r.width()) * r.height(); }

}  // namespace

// Pixels saved (positive) or added (negative) by treating a and b as one rectangle. Both are
// non-empty here, so their union is simply the extremes of both.
long DirtyRegion::joinGain(size_t i, const Rect& r, long areaR) const {
  const Rect& e = rects_[i];
  const long unionArea = long(std::max(e.right, r.right) - std::min(e.left, r.left)) *
                         (std::max(e.bottom, r.bottom) - std::min(e.top, r.top));
  return areas_[i] + areaR + rectCost_ - unionArea;
}

void DirtyRegion::add(const Rect& rect) {
  Rect r = rect;
  if (r.empty()) return;
  // Join with whatever makes it cheaper, again with the grown rectangle, until nothing does;
  // when the list is full, with the rectangle that costs least to join. Changes come in
  // runs of neighbours, so the newest rectangle that pays off is taken. A rectangle that
  // holds the new one always pays off, so that case is found on the way.
  for (;;) {
    const long areaR = areaOf(r);
    const bool full = rects_.size() >= maxRects_;
    // A rectangle further than rectCost_ / height to the side of r (or rectCost_ / width
    // above or below) can never pay off: the gap alone adds more than a rectangle costs.
    // Unless the list is full, those need no closer look.
    const int reachX = int(std::min<long>(rectCost_ / r.height(), 1 << 24));
    const int reachY = int(std::min<long>(rectCost_ / r.width(), 1 << 24));
    const Rect near{r.left - reachX, r.top - reachY, r.right + reachX, r.bottom + reachY};
    size_t join = rects_.size();
    long bestGain = 0;
    bool paysOff = false;
    for (size_t i = rects_.size(); i-- > 0;) {
      const Rect& e = rects_[i];
      if (!full && (e.right < near.left || e.left > near.right || e.bottom < near.top ||
                    e.top > near.bottom))
        continue;
      const long gain = joinGain(i, r, areaR);
      if (gain >= 0) {
        join = i;
        paysOff = true;
        break;
      }
      // Among rectangles that do not pay off, the least costly; the newest of equals.
      if (join == rects_.size() || gain > bestGain) bestGain = gain, join = i;
    }
    if (join == rects_.size() || (!paysOff && !full)) break;
    if (rects_[join].covers(r)) return;
    r = r.unite(rects_[join]);
    rects_.erase(rects_.begin() + long(join));
    areas_.erase(areas_.begin() + long(join));
  }
  rects_.push_back(r);
  areas_.push_back(areaOf(r));
}

void DirtyRegion::clipTo(const Rect& clip) {
  size_t kept = 0;
  for (const Rect& r : rects_)
    if (const Rect c = r.intersect(clip); !c.empty()) {
      rects_[kept] = c;
      areas_[kept] = areaOf(c);
      ++kept;
    }
  rects_.resize(kept);
  areas_.resize(kept);
}

bool DirtyRegion::intersects(const Rect& r) const {
  for (const Rect& d : rects_)
    if (!d.intersect(r).empty()) return true;
  return false;
}

long DirtyRegion::area() const {
  long n = 0;
  for (long a : areas_) n += a;
  return n;
}

}  // namespace tk
