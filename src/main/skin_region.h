#pragma once
// The window outline: the skin's pixels that differ from its key colour, as rectangles.
#include <vector>

#include "toolkit/bitmap.h"
#include "toolkit/geometry.h"

namespace artpack {

struct SkinRegionResult {
  std::vector<tk::Rect> rects;
  int subtractions = 0;  // one-row runs of key colour cut out of the full rectangle
};
SkinRegionResult BuildSkinRegion(const tk::Bitmap& bitmap);

}  // namespace artpack
