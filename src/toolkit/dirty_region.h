#pragma once
// The changed part of a window as a few rectangles. A rectangle joins another when the
// joined one costs no more to paint and upload than the two apart (each rectangle carries a
// fixed cost besides its pixels); otherwise it stays apart, so two small changes far from
// each other never drag the area between them along.
#include <vector>

#include "toolkit/geometry.h"

namespace tk {

class DirtyRegion {
 public:
  // What one more rectangle costs beyond its pixels, counted in pixels: for composing, a pass
  // over the controls, a search of the region, a clip rectangle for the display server (some
  // hundreds of instructions, where a pixel copied costs well under one); for uploading to
  // the display server, a request that costs it far more than copying a few thousand pixels.
  static constexpr long kComposeRectCost = 1024;
  static constexpr long kUploadRectCost = 16384;

  explicit DirtyRegion(long rectCost = kComposeRectCost, size_t maxRects = 64)
      : rectCost_(rectCost), maxRects_(maxRects) {}
  // For pieces sent to the display server as separate pictures: few of them.
  static DirtyRegion forUpload() { return DirtyRegion(kUploadRectCost, 8); }

  void add(const Rect& r);
  void clear() {
    rects_.clear();
    areas_.clear();
  }
  // Moves the rectangles into `out` (its old contents go) and leaves the region empty.
  void takeRects(std::vector<Rect>& out) {
    out.swap(rects_);
    clear();
  }
  bool empty() const { return rects_.empty(); }
  const std::vector<Rect>& rects() const { return rects_; }
  // Keeps only what lies inside `r`.
  void clipTo(const Rect& r);
  bool intersects(const Rect& r) const;
  // Pixels covered, overlaps counted twice.
  long area() const;

 private:
  long joinGain(size_t i, const Rect& r, long areaR) const;

  long rectCost_;
  size_t maxRects_;  // beyond this many rectangles the cheapest pair is joined
  std::vector<Rect> rects_;
  std::vector<long> areas_;  // of rects_, kept beside them for the scan in add()
};

}  // namespace tk
