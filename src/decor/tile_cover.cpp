#include "decor/tile_cover.h"

#include <algorithm>

namespace artpack {
namespace {

struct Span {
  int left, right;  // tiles, right exclusive
};

struct Block {
  int left, right, top, bottom;  // tiles, exclusive ends
  long area() const { return long(right - left) * (bottom - top); }
};

// The runs of marked tiles of row `y`, with gaps of at most `joinCost` tiles closed.
void RowSpans(const TileGrid& g, int y, int joinCost, std::vector<Span>& out) {
  out.clear();
  const uint8_t* row = g.marked.data() + size_t(y) * size_t(g.cols);
  for (int x = 0; x < g.cols;) {
    if (!row[x]) {
      ++x;
      continue;
    }
    const int start = x;
    while (x < g.cols && row[x]) ++x;
    if (!out.empty() && start - out.back().right <= joinCost) out.back().right = x;
    else out.push_back({start, x});
  }
}

}  // namespace

std::vector<tk::Rect> CoverMarkedTiles(const TileGrid& g, int joinCost) {
  std::vector<tk::Rect> cover;
  const auto emit = [&](const Block& b) {
    cover.push_back({b.left * g.tile, b.top * g.tile, b.right * g.tile, b.bottom * g.tile});
  };
  std::vector<Block> open, still;  // blocks that may still grow down into the next row
  std::vector<Span> spans;
  for (int y = 0; y < g.rows; ++y) {
    RowSpans(g, y, joinCost, spans);
    still.clear();
    for (Block& b : open) {
      // The span below that adds the fewest unmarked tiles, if few enough. Blocks and spans
      // that do not overlap still join when the corner they add is small.
      auto best = spans.end();
      long bestWaste = 0;
      for (auto s = spans.begin(); s != spans.end(); ++s) {
        const long grown = long(std::max(b.right, s->right) - std::min(b.left, s->left)) *
                           (b.bottom - b.top + 1);
        const long waste = grown - b.area() - (s->right - s->left);
        if (waste <= joinCost && (best == spans.end() || waste < bestWaste))
          best = s, bestWaste = waste;
      }
      if (best == spans.end()) {
        emit(b);
        continue;
      }
      b = {std::min(b.left, best->left), std::max(b.right, best->right), b.top, y + 1};
      spans.erase(best);
      still.push_back(b);
    }
    for (const Span& s : spans) still.push_back({s.left, s.right, y, y + 1});
    std::swap(open, still);
  }
  for (const Block& b : open) emit(b);
  return cover;
}

}  // namespace artpack
