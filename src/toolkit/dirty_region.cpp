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
  // Join with whatever makes it cheaper, again with the grown rectangle, until nothing does;
  // when the list is full, with the rectangle that costs least to join. Changes come in
  // runs of neighbours, so the newest rectangles are tried first.
  for (;;) {
    size_t join = rects_.size();
    long bestGain = std::numeric_limits<long>::min();
    for (size_t i = rects_.size(); i-- > 0;) {
      const Rect& e = rects_[i];
      if (e.covers(r)) return;
      const long gain = r.covers(e) ? std::numeric_limits<long>::max() : joinGain(e, r);
      if (gain > bestGain) bestGain = gain, join = i;
      if (gain >= 0) break;
    }
    if (join == rects_.size() || (bestGain < 0 && rects_.size() < maxRects_)) break;
    r = r.unite(rects_[join]);
    rects_.erase(rects_.begin() + long(join));
  }
  rects_.push_back(r);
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
