#pragma once
// Nearest-neighbour enlargement by a whole factor: each pixel becomes a scale × scale square.
// The backends show a window's logical frame on a display of many dots per inch with it.
#include <vector>

#include "toolkit/bitmap.h"

namespace tk {

// Writes the part `r` of `src` (clipped to it) into `dst` at `scale` times its place and size,
// clipped to `dst`; returns the device rectangle written (empty when nothing was).
Rect upscaleRect(const Bitmap& src, const Rect& r, int scale, Bitmap& dst);
// The same for each rectangle; returns the device rectangles written, in order.
std::vector<Rect> upscaleRects(const Bitmap& src, const std::vector<Rect>& rects, int scale,
                               Bitmap& dst);
// All of `src`, alpha plane included, as a new bitmap `scale` times its size (cursors).
Bitmap upscaled(const Bitmap& src, int scale);

}  // namespace tk
