// The window outline: every pixel of the skin whose colour differs from the key colour (the
// colour of the top-left pixel), as a list of rectangles.
#include "main/skin_region.h"

namespace artpack {

SkinRegionResult BuildSkinRegion(const tk::Bitmap& bitmap) {
  SkinRegionResult result;
  const int w = bitmap.width(), h = bitmap.height();
  if (w == 0 || h == 0) return result;
  // Only the 24 colour bits count; any difference in any channel keeps the pixel.
  const tk::Color key = bitmap.pixel(0, 0) & 0xFFFFFF;

  // Each row's kept spans; equal neighbouring rows merge into one taller rectangle.
  std::vector<std::pair<int, int>> prev, spans;
  std::vector<size_t> open;  // indexes in result.rects of the rectangles prev continues
  for (int y = 0; y < h; ++y) {
    spans.clear();
    const tk::Color* row = bitmap.row(y);
    int keyRun = -1, keptRun = -1;
    // One step past the last pixel closes whichever run reaches the right edge.
    for (int x = 0; x <= w; ++x) {
      const bool isKey = x < w && (row[x] & 0xFFFFFF) == key;
      const bool isKept = x < w && !isKey;
      if (isKey && keyRun < 0) keyRun = x;
      if (!isKey && keyRun >= 0) {
        ++result.subtractions;  // one one-row run of key colour cut away
        keyRun = -1;
      }
      if (isKept && keptRun < 0) keptRun = x;
      if (!isKept && keptRun >= 0) {
        spans.emplace_back(keptRun, x);
        keptRun = -1;
      }
    }
    if (spans == prev && !open.empty()) {
      for (size_t i : open) result.rects[i].bottom = y + 1;
    } else {
      open.clear();
      for (auto [a, b] : spans) {
        open.push_back(result.rects.size());
        result.rects.push_back({a, y, b, y + 1});
      }
    }
    prev = spans;
  }
  return result;
}

}  // namespace artpack
