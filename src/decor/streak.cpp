/*
 * Walks the whole streak and sets only pixels inside both clip and the bitmap.
 */
#include "decor/streak.h"

namespace artpack {

void PlotStreak(tk::Bitmap& bitmap, const Streak& s, const tk::Rect& clip) {
  const tk::Rect area = clip.intersect(bitmap.bounds());
  WalkStreak(s, [&](int x, int y) {
    if (area.contains({x, y})) bitmap.setPixel(x, y, s.color);
  });
}

}  // namespace artpack
