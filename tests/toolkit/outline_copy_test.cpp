// Copies into a window's ARGB pixels cut to its outline, and the rectangles a buffer still has
// to catch up with once a frame's own are taken away.
#include "toolkit/outline_copy.h"

#include <gtest/gtest.h>

#include "numbered_bitmap.h"

namespace tk {
namespace {

using test::numbered;

// The slow, plain answer that the copied pixels and the cut rectangles are compared with, one
// pixel at a time.
bool inAny(const std::vector<Rect>& rects, Point p) {
  for (const Rect& r : rects)
    if (r.contains(p)) return true;
  return false;
}

// Its alpha of 0x12 is neither the 0xFF of a copied pixel nor the 0 of a cleared one, so a pixel
// the copy left alone can't be mistaken for one it wrote.
constexpr Color kUntouched = 0x12ABCDEF;

// A skin-like outline of 24 x 16: a body, a tab sticking out at the top, a notch cut into the
// right edge, two rectangles that overlap and two that only touch.
const std::vector<Rect> kOutline = {
    Rect::fromSize(2, 4, 20, 10),  // the body
    Rect::fromSize(6, 1, 5, 3),    // the tab above it
    Rect::fromSize(14, 2, 3, 4),   // overlapping the body's top edge
    Rect::fromSize(22, 6, 2, 3),   // touching the body's right edge
    Rect::fromSize(0, 15, 24, 3),  // the last row, clipped to the window
};
constexpr Size kWindow{24, 16};

// Each case copies one rectangle and then looks at every pixel of the target. Within the written
// rectangle a pixel is the source's with alpha forced to 0xFF or, outside the outline, plain 0.
// Those outside are overwritten rather than skipped, so nothing old stays there.
TEST(OutlineCopy, InsideIsOpaqueOutsideIsClearAndNothingElseIsWritten) {
  struct Case {
    const char* what;
    std::vector<Rect> outline;
    Size dst;
    // Window pixel (x, y) takes source pixel (x - at.x, y - at.y): with {9, 3}, window pixel (10,
    // 4) comes from source pixel (1, 1).
    Point at;  // where the source's top-left pixel lies
    Size src;
    Rect rect;
    // What is left of rect once clipped to the source's place and to the target; cleared pixels
    // count as written.
    Rect written;
  };
  // Across the tab's left edge the rectangle spans x 4 to 7: in row 2 pixels 4 and 5 are cleared
  // and 6 and 7 copied, while in row 4 the body makes all four opaque.
  const Case cases[] = {
      {"all of the window",
       kOutline,
       kWindow,
       {0, 0},
       kWindow,
       Rect::fromSize(0, 0, 24, 16),
       Rect::fromSize(0, 0, 24, 16)},
      {"across the tab's left edge",
       kOutline,
       kWindow,
       {0, 0},
       kWindow,
       Rect::fromSize(4, 0, 4, 6),
       Rect::fromSize(4, 0, 4, 6)},
      {"ending one pixel into a span",
       kOutline,
       kWindow,
       {0, 0},
       kWindow,
       Rect::fromSize(0, 5, 3, 2),
       Rect::fromSize(0, 5, 3, 2)},
      {"starting on a span's last pixel",
       kOutline,
       kWindow,
       {0, 0},
       kWindow,
       Rect::fromSize(10, 2, 4, 2),
       Rect::fromSize(10, 2, 4, 2)},
      {"over the overlapping and the touching rectangles",
       kOutline,
       kWindow,
       {0, 0},
       kWindow,
       Rect::fromSize(12, 1, 12, 9),
       Rect::fromSize(12, 1, 12, 9)},
      {"wholly outside the outline",
       kOutline,
       kWindow,
       {0, 0},
       kWindow,
       Rect::fromSize(0, 0, 5, 3),
       Rect::fromSize(0, 0, 5, 3)},
      {"wholly inside a span",
       kOutline,
       kWindow,
       {0, 0},
       kWindow,
       Rect::fromSize(5, 8, 10, 3),
       Rect::fromSize(5, 8, 10, 3)},
      {"one pixel wide down the right edge",
       kOutline,
       kWindow,
       {0, 0},
       kWindow,
       Rect::fromSize(23, 0, 1, 16),
       Rect::fromSize(23, 0, 1, 16)},
      {"clipped to the window",
       kOutline,
       kWindow,
       {0, 0},
       kWindow,
       Rect::fromSize(20, 12, 9, 9),
       Rect::fromSize(20, 12, 4, 4)},
      {"a layer placed inside the window",
       kOutline,
       kWindow,
       {9, 3},
       {7, 5},
       Rect::fromSize(9, 3, 7, 5),
       Rect::fromSize(9, 3, 7, 5)},
      {"clipped to a layer",
       kOutline,
       kWindow,
       {9, 3},
       {7, 5},
       Rect::fromSize(0, 0, 24, 16),
       Rect::fromSize(9, 3, 7, 5)},
      {"no outline: all opaque",
       {},
       kWindow,
       {0, 0},
       kWindow,
       Rect::fromSize(1, 1, 22, 14),
       Rect::fromSize(1, 1, 22, 14)},
      {"an outline of another size counts as none",
       kOutline,
       {20, 12},
       {0, 0},
       {20, 12},
       Rect::fromSize(0, 0, 20, 12),
       Rect::fromSize(0, 0, 20, 12)},
      {"outside the window",
       kOutline,
       kWindow,
       {0, 0},
       kWindow,
       Rect::fromSize(30, 2, 4, 4),
       Rect{}},
  };
  for (const Case& c : cases) {
    const OutlineSpans outline(kWindow, c.outline);
    // The spans are made for kWindow, so a 20 x 12 target can't use them and is copied whole, as
    // with an empty outline.
    const bool cut = !c.outline.empty() && c.dst == kWindow;
    const Bitmap src = numbered(c.src.w, c.src.h);
    Bitmap dst(c.dst.w, c.dst.h, kUntouched);
    EXPECT_EQ(copyInsideOutline(src, c.at, c.rect, outline, dst), c.written) << c.what;
    for (int y = 0; y < dst.height(); ++y)
      for (int x = 0; x < dst.width(); ++x) {
        Color want = kUntouched;
        if (c.written.contains({x, y}))
          want = !cut || inAny(c.outline, {x, y}) ? src.pixel(x - c.at.x, y - c.at.y) | 0xFF000000u
                                                  : 0u;
        ASSERT_EQ(dst.pixel(x, y), want) << c.what << " at " << Point{x, y};
      }
  }
}

TEST(OutlineCopy, SpansOfARowAreJoinedAndInOrder) {
  const OutlineSpans outline(kWindow, kOutline);
  struct Case {
    int row;
    std::vector<std::pair<int, int>> spans;
  };
  // A span runs from left up to, but not including, right. In row 2 the tab gives 6 to 11 and the
  // rectangle beside it 14 to 17, and the gap keeps them apart; row 0 has none, so begin equals
  // end.
  const Case cases[] = {
      {0, {}},         {2, {{6, 11}, {14, 17}}},
      {4, {{2, 22}}},   // the overlapping rectangle is inside the body there
      {7, {{2, 24}}},   // the touching one joins the body
      {15, {{0, 24}}},  // clipped to the window
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> got;
    for (const auto* s = outline.begin(c.row); s != outline.end(c.row); ++s)
      got.emplace_back(s->left, s->right);
    EXPECT_EQ(got, c.spans) << "row " << c.row;
  }
}

TEST(OutlineCopy, CutAwayLeavesExactlyWhatNoCutCovers) {
  struct Case {
    const char* what;
    std::vector<Rect> from, cut;
    size_t limit;
    // The whole of `from` still covers everything that is left, at the cost of pixels that were
    // already cut; a shortened answer would miss some.
    bool exact;  // false: over the limit, `from` comes back whole
  };
  // In the shifted case the first cut covers rows 3 to 7 of a source in rows 2 to 6, which leaves
  // row 2, and the 3 x 1 strip at (9, 0) is touched by neither cut. Over the limit, a single hole
  // inside the 12 x 12 square already needs four rectangles, more than the three allowed.
  const Case cases[] = {
      {"nothing cut", {Rect::fromSize(2, 2, 6, 4)}, {}, 256, true},
      {"all cut", {Rect::fromSize(2, 2, 6, 4)}, {Rect::fromSize(0, 0, 10, 10)}, 256, true},
      {"a hole in the middle",
       {Rect::fromSize(0, 0, 10, 10)},
       {Rect::fromSize(3, 3, 4, 4)},
       256,
       true},
      {"the same area shifted a row, as a frame's changes are",
       {Rect::fromSize(1, 2, 8, 5), Rect::fromSize(9, 0, 3, 1)},
       {Rect::fromSize(1, 3, 8, 5), Rect::fromSize(0, 0, 4, 2)},
       256,
       true},
      {"two cuts overlapping each other",
       {Rect::fromSize(0, 0, 12, 6)},
       {Rect::fromSize(2, 1, 5, 3), Rect::fromSize(5, 2, 5, 4)},
       256,
       true},
      {"sources overlapping each other",
       {Rect::fromSize(0, 0, 6, 6), Rect::fromSize(3, 3, 6, 6)},
       {Rect::fromSize(4, 0, 2, 12)},
       256,
       true},
      {"over the limit",
       {Rect::fromSize(0, 0, 12, 12)},
       {Rect::fromSize(2, 2, 2, 2), Rect::fromSize(6, 6, 2, 2), Rect::fromSize(9, 1, 2, 2)},
       3,
       false},
  };
  for (const Case& c : cases) {
    const std::vector<Rect> got = cutAway(c.from, c.cut, c.limit);
    if (!c.exact) {
      EXPECT_EQ(got, c.from) << c.what;
      continue;
    }
    // The cases lie within 0 to 11, so the scan takes in a border around them and sees a piece
    // that sticks out.
    for (int y = -1; y < 14; ++y)
      for (int x = -1; x < 14; ++x) {
        const Point p{x, y};
        ASSERT_EQ(inAny(got, p), inAny(c.from, p) && !inAny(c.cut, p)) << c.what << " at " << p;
      }
    // An empty rectangle covers no pixel, so the scan above can't notice one.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_FALSE(got[i].empty()) << c.what;
  }
}

}  // namespace
}  // namespace tk
