#pragma once
// One star's streak of a frame: a one-pixel line from its point before the step to its point
// after it, end point left out (the canvas's LineTo rule), in the star's grey.
#include "toolkit/bitmap.h"

namespace artpack {

struct Streak {
  tk::Point from, to;
  tk::Color color = 0;
  bool drawn = false;  // false: the star drew nothing this frame
};

// Walks the pixels of the streak (end point excluded), as the canvas's line does.
template <class F>
void WalkStreak(const Streak& s, F&& plot) {
  if (!s.drawn) return;
  int x = s.from.x, y = s.from.y;
  const int dx = s.to.x > x ? s.to.x - x : x - s.to.x;
  const int dy = -(s.to.y > y ? s.to.y - y : y - s.to.y);
  const int sx = x < s.to.x ? 1 : -1, sy = y < s.to.y ? 1 : -1;
  int err = dx + dy;
  while (x != s.to.x || y != s.to.y) {
    plot(x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Sets the streak's pixels that lie inside `clip` (and the bitmap), exactly the pixels that a
// one-pixel pen's LineTo sets there.
void PlotStreak(tk::Bitmap& bitmap, const Streak& s, const tk::Rect& clip);

}  // namespace artpack
