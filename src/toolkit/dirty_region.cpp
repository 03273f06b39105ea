#include "toolkit/dirty_region.h"

#include <limits>

namespace tk {
namespace {

long areaOf(const Rect& r) { return r.empty() ? 0 : long(r.width()) * r.height(); }

}  // namespace

// Pixels saved (positive) or added (negative) by treating a and b as one rectangle.
long DirtyRegion::joinGain(const Rect& a, const Rect& b) const {
  return areaOf(a) + areaOf(b) + rectCost_ - areaOf(a.unite(b));
}

void DirtyRegion::add(const Rect& rect) {
  Rect r = rect;
  if (r.empty()) return;
  // Join with whatever makes it cheaper, again with the grown rectangle, until nothing does.
  for (size_t i = 0; i < rects_.size();) {
    const Rect& e = rects_[i];
    if (e.covers(r)) return;
    if (r.covers(e) || joinGain(e, r) >= 0) {
      r = r.unite(e);
      rects_.erase(rects_.begin() + long(i));
      i = 0;
      continue;
    }
    ++i;
  }
  rects_.push_back(r);
  while (rects_.size() > maxRects_) {
    size_t bestA = 0, bestB = 1;
    long best = std::numeric_limits<long>::min();
    for (size_t a = 0; a < rects_.size(); ++a)
      for (size_t b = a + 1; b < rects_.size(); ++b)
        if (const long g = joinGain(rects_[a], rects_[b]); g > best) best = g, bestA = a, bestB = b;
    const Rect joined = rects_[bestA].unite(rects_[bestB]);
    rects_.erase(rects_.begin() + long(bestB));
    rects_.erase(rects_.begin() + long(bestA));
    add(joined);
  }
}

void DirtyRegion::clipTo(const Rect& clip) {
  std::vector<Rect> kept;
  for (const Rect& r : rects_)
    if (const Rect c = r.intersect(clip); !c.empty()) kept.push_back(c);
  rects_ = std::move(kept);
}

bool DirtyRegion::intersects(const Rect& r) const {
  for (const Rect& d : rects_)
    if (!d.intersect(r).empty()) return true;
  return false;
}

long DirtyRegion::area() const {
  long n = 0;
  for (const Rect& r : rects_) n += areaOf(r);
  return n;
}

}  // namespace tk
