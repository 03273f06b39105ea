// The changed area of a window: rectangles join only when that saves work.
#include <gtest/gtest.h>

#include "toolkit/application.h"
#include "toolkit/dirty_region.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/image.h"

#include "counting_image.h"

namespace tk {
namespace {

bool CoveredBy(const DirtyRegion& d, const Rect& r) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      bool in = false;
      for (const Rect& q : d.rects()) in = in || q.contains({x, y});
      if (!in) return false;
    }
  return true;
}

struct JoinCase {
  const char* what;
  Rect a, b;
  std::vector<Rect> expected;
  long rectCost = DirtyRegion::kComposeRectCost;
};

TEST(DirtyRegion, JoinsOnlyWhenTheJoinedRectangleCostsNoMore) {
  // Rows between two 100-pixel wide strips that cost more than one rectangle to fill.
  const int gap = int(DirtyRegion::kComposeRectCost / 100) + 1;
  const JoinCase cases[] = {
      {"far apart", Rect::fromSize(0, 0, 10, 10), Rect::fromSize(500, 300, 10, 10),
       {Rect::fromSize(0, 0, 10, 10), Rect::fromSize(500, 300, 10, 10)}},
      {"side by side", Rect::fromSize(0, 0, 10, 10), Rect::fromSize(10, 0, 10, 10),
       {Rect::fromSize(0, 0, 20, 10)}},
      {"overlapping", Rect::fromSize(0, 0, 100, 20), Rect::fromSize(5, 10, 100, 20),
       {Rect::fromSize(0, 0, 105, 30)}},
      {"inside", Rect::fromSize(0, 0, 100, 100), Rect::fromSize(10, 10, 5, 5),
       {Rect::fromSize(0, 0, 100, 100)}},
      {"around", Rect::fromSize(10, 10, 5, 5), Rect::fromSize(0, 0, 100, 100),
       {Rect::fromSize(0, 0, 100, 100)}},
      {"a thin cross would fill its square", Rect::fromSize(0, 100, 300, 2),
       Rect::fromSize(150, 0, 2, 300), {Rect::fromSize(0, 100, 300, 2), Rect::fromSize(150, 0, 2, 300)}},
      {"empty", Rect::fromSize(0, 0, 10, 10), Rect{5, 5, 5, 9}, {Rect::fromSize(0, 0, 10, 10)}},
      {"a gap: composed apart", Rect::fromSize(0, 0, 100, 10), Rect::fromSize(0, 10 + gap, 100, 10),
       {Rect::fromSize(0, 0, 100, 10), Rect::fromSize(0, 10 + gap, 100, 10)}},
      {"a gap one row narrower: composed as one", Rect::fromSize(0, 0, 100, 10),
       Rect::fromSize(0, 9 + gap, 100, 10), {Rect::fromSize(0, 0, 100, 19 + gap)}},
      {"the same gap: uploaded as one", Rect::fromSize(0, 0, 100, 10), Rect::fromSize(0, 10 + gap, 100, 10),
       {Rect::fromSize(0, 0, 100, 20 + gap)}, DirtyRegion::kUploadRectCost},
      {"far apart: uploaded apart", Rect::fromSize(0, 0, 100, 60), Rect::fromSize(600, 400, 100, 60),
       {Rect::fromSize(0, 0, 100, 60), Rect::fromSize(600, 400, 100, 60)}, DirtyRegion::kUploadRectCost},
  };
  for (const JoinCase& c : cases) {
    DirtyRegion d(c.rectCost);
    d.add(c.a);
    d.add(c.b);
    EXPECT_EQ(d.rects(), c.expected) << c.what;
  }
}

TEST(DirtyRegion, ManySmallChangesAreCappedAndStillCovered) {
  DirtyRegion d(DirtyRegion::kComposeRectCost, 24);
  std::vector<Rect> added;
  for (int i = 0; i < 100; ++i) {
    const Rect r = Rect::fromSize((i * 97) % 466, (i * 53) % 273, 3, 2);
    added.push_back(r);
    d.add(r);
  }
  EXPECT_LE(d.rects().size(), 24u);
  for (const Rect& r : added) EXPECT_TRUE(CoveredBy(d, r)) << r;
  // Far less than the bounding box of it all.
  EXPECT_LT(d.area(), 466L * 273 / 2);
}

// Below the cap, no two rectangles of the region would be cheaper joined, whatever their
// shapes and places: a rectangle is never passed over when it would pay off.
TEST(DirtyRegion, NoPairLeftThatWouldPayOffJoined) {
  for (const long cost : {DirtyRegion::kComposeRectCost, DirtyRegion::kUploadRectCost}) {
    unsigned seed = 12345;
    const auto next = [&](int n) {
      seed = seed * 1103515245u + 12345u;
      return int((seed >> 8) % unsigned(n));
    };
    for (int round = 0; round < 30; ++round) {
      DirtyRegion d(cost, 1000);
      std::vector<Rect> added;
      for (int i = 0; i < 60; ++i) {
        // Thin lines, small dots and wide strips: gaps that pay off differ with the shape.
        const int w = 1 + next(round % 3 == 0 ? 300 : 12), h = 1 + next(round % 3 == 1 ? 200 : 12);
        added.push_back(Rect::fromSize(next(800), next(600), w, h));
        d.add(added.back());
      }
      const std::vector<Rect>& rs = d.rects();
      for (size_t i = 0; i < rs.size(); ++i)
        for (size_t j = i + 1; j < rs.size(); ++j) {
          const long apart = long(rs[i].width()) * rs[i].height() + long(rs[j].width()) * rs[j].height();
          const Rect u = rs[i].unite(rs[j]);
          EXPECT_GT(long(u.width()) * u.height(), apart + cost)
              << "cost " << cost << ": " << rs[i] << " and " << rs[j];
        }
      for (const Rect& r : added) EXPECT_TRUE(CoveredBy(d, r)) << r;
    }
  }
}

TEST(DirtyRegion, ClippingKeepsWhatLiesInside) {
  DirtyRegion d;
  d.add(Rect::fromSize(-10, -10, 20, 20));
  d.add(Rect::fromSize(90, 90, 20, 20));
  d.add(Rect::fromSize(200, 200, 5, 5));
  d.clipTo({0, 0, 100, 100});
  EXPECT_EQ(d.rects(), (std::vector<Rect>{{0, 0, 10, 10}, {90, 90, 100, 100}}));
}

// A form paints nothing beneath an opaque control: the area it covers is not filled with the
// form's colour first, and controls beneath it are not asked to paint.
TEST(Composition, NothingBeneathAnOpaqueControlIsPainted) {
  HeadlessBackend backend;
  Application app{backend};
  Form form{app, "F", {200, 100}};
  auto& back = AddCountingBox(form, "back", Rect::fromSize(0, 0, 200, 100), colors::green);
  auto& front = AddCountingBox(form, "front", Rect::fromSize(50, 20, 40, 30), colors::white);
  form.show();
  back.paints = front.paints = 0;

  front.canvas().SetPixel(3, 4, colors::black);  // inside the front box only
  ASSERT_EQ(form.dirtyRegion().rects(), (std::vector<Rect>{Rect::fromSize(53, 24, 1, 1)}));
  form.update();
  EXPECT_EQ(back.paints, 0);
  EXPECT_EQ(front.paints, 1);
  EXPECT_EQ(backend.window(form.windowId())->frame.pixel(53, 24), colors::black);

  // A transparent front box shows what lies beneath, so the back is painted there too.
  front.transparent = true;
  front.invalidate();
  form.update();
  EXPECT_EQ(back.paints, 1);
}

}  // namespace
}  // namespace tk
