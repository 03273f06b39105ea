#include "decor/streak.h"

#include <algorithm>

namespace artpack {

tk::Rect Streak::bounds() const {
  if (!drawn || from == to) return {};
  return {std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
          std::max(from.y, to.y) + 1};
}

void PlotStreak(tk::Bitmap& bitmap, const Streak& s, const tk::Rect& clip) {
  const tk::Rect area = clip.intersect(bitmap.bounds());
  WalkStreak(s, [&](int x, int y) {
    if (area.contains({x, y})) bitmap.setPixel(x, y, s.color);
  });
}

}  // namespace artpack
