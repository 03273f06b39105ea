#pragma once
// Which of several displays a point belongs to, for backends with more than one monitor.
#include <cstdint>
#include <vector>

#include "toolkit/geometry.h"

namespace tk {

// The display holding `p`; when none does (a window dragged half off the desktop), the one
// nearest to it. Empty for an empty list.
inline Rect displayHolding(const std::vector<Rect>& displays, Point p) {
  Rect best;
  int64_t bestDistance = INT64_MAX;
  for (const Rect& d : displays) {
    const int64_t dx = p.x < d.left ? d.left - p.x : p.x >= d.right ? p.x - d.right + 1 : 0;
    const int64_t dy = p.y < d.top ? d.top - p.y : p.y >= d.bottom ? p.y - d.bottom + 1 : 0;
    if (dx * dx + dy * dy < bestDistance) {
      bestDistance = dx * dx + dy * dy;
      best = d;
    }
  }
  return best;
}

}  // namespace tk
