// A box that draws straight into its window's frame: what it draws is what the window shows,
// nothing composed beneath or beside it lands on its pixels, and it takes them back, intact,
// whenever it may no longer own that part of the frame.
#include <gtest/gtest.h>

#include <list>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace tk {
namespace {

constexpr Color kSkin = rgb(20, 40, 60), kInk = rgb(250, 10, 10), kSprite = rgb(0, 200, 0);
constexpr Color kGone = 0xdeadbeef;  // what replaced window pixels read as
const Rect kBoxAt = Rect::fromSize(10, 8, 20, 12);

// Window pixels that the display may replace; the old ones stay readable as garbage, so a
// box that kept reading them would show it.
class ReplacingBackend : public HeadlessBackend {
 public:
  Bitmap* windowPixels(WindowId, Size size, bool& fresh) override {
    if (stores.empty() || replace) {
      if (!stores.empty()) std::fill(stores.back().begin(), stores.back().end(), kGone);
      stores.emplace_back(size_t(size.w) * size.h, kGone);
      lent = Bitmap::view(stores.back().data(), size.w, size.h);
      fresh = true;
      replace = false;
    }
    return &lent;
  }
  std::list<std::vector<Color>> stores;
  Bitmap lent;
  bool replace = false;
};

struct Window {
  ReplacingBackend backend;
  Application app{backend};
  Form form{app, "F", {40, 30}};
  Image& skin = form.add<Image>("skin", Rect::fromSize(0, 0, 40, 30));
  Image& box = form.add<Image>("box", kBoxAt);
  Image& sprite = form.add<Image>("sprite", Rect::fromSize(0, 0, 4, 4));

  Window() {
    skin.setPicture(Picture(Bitmap(40, 30, kSkin), PictureFormat::Bitmap));
    sprite.setPicture(Picture(Bitmap(4, 4, kSprite), PictureFormat::Bitmap));
    box.drawsInFrame = true;
    form.show();
  }
  const Bitmap& shown() { return backend.window(form.windowId())->frame; }
  bool boxInFrame() {
    const Bitmap* px = box.drawnPixels();
    const Rect at = box.bounds();
    return box.ownsFrameArea() && px && px->row(0) == form.frame().row(at.top) + at.left;
  }
  // Draws a black box with one ink pixel at (x, y) of the box.
  void draw(int x, int y) {
    Canvas& c = box.canvas();
    c.brush.color = colors::black;
    c.FillRect({0, 0, kBoxAt.width(), kBoxAt.height()});
    c.SetPixel(x, y, kInk);
    form.update();
  }
  // What the window must show: skin, the box (black, ink at box (x, y)), the sprite on top
  // where it lies.
  Bitmap expected(int x, int y) {
    Bitmap b(40, 30, kSkin);
    for (int yy = kBoxAt.top; yy < kBoxAt.bottom; ++yy)
      for (int xx = kBoxAt.left; xx < kBoxAt.right; ++xx) b.setPixel(xx, yy, colors::black);
    b.setPixel(kBoxAt.left + x, kBoxAt.top + y, kInk);
    if (sprite.visible())
      for (int yy = sprite.top(); yy < sprite.bottom(); ++yy)
        for (int xx = sprite.left(); xx < sprite.right(); ++xx) b.setPixel(xx, yy, kSprite);
    return b;
  }
};

TEST(DrawInFrame, TheBoxDrawsInTheFrameAndTheWindowShowsExactlyThat) {
  Window w;
  w.draw(3, 4);
  EXPECT_TRUE(w.boxInFrame());
  EXPECT_EQ(w.shown(), w.expected(3, 4));
  w.draw(5, 6);
  EXPECT_EQ(w.shown(), w.expected(5, 6));
  // Composed again in full, with areas that reach over the box's edges: nothing beneath
  // the box is painted on its pixels.
  w.form.invalidate({0, 0, 40, 30});
  w.form.update();
  EXPECT_EQ(w.shown(), w.expected(5, 6));
  EXPECT_TRUE(w.boxInFrame());
}

TEST(DrawInFrame, APictureTakenFromTheBoxIsACopyThatNoLaterDrawingChanges) {
  Window w;
  w.draw(3, 4);
  const Picture taken = w.box.picture();
  w.draw(7, 2);
  EXPECT_EQ(taken.bitmap().pixel(3, 4), kInk);
  EXPECT_EQ(taken.bitmap().pixel(7, 2), colors::black);
  EXPECT_EQ(w.box.picture().bitmap().pixel(7, 2), kInk);
}

TEST(DrawInFrame, TheBoxTakesItsPixelsBackIntactWhenItMayNoLongerOwnThem) {
  struct Case {
    const char* what;
    void (*change)(Window&);
    bool inFrameAfter;
  };
  const Case cases[] = {
      {"a control moved over it", [](Window& w) { w.sprite.setBounds(Rect::fromSize(25, 15, 4, 4)); }, false},
      {"a hidden control over it shown",
       [](Window& w) {
         w.sprite.setVisible(false);
         w.sprite.setBounds(Rect::fromSize(25, 15, 4, 4));
         w.draw(3, 4);  // still in the frame: nothing shown lies over it
         w.sprite.setVisible(true);
       },
       false},
      {"the box moved", [](Window& w) { w.box.setBounds(kBoxAt.offset(1, 0)); }, true},
      {"the window hidden and shown", [](Window& w) { w.form.hide(); w.form.show(); }, true},
  };
  for (const Case& k : cases) {
    Window w;
    w.draw(3, 4);
    ASSERT_TRUE(w.boxInFrame()) << k.what;
    k.change(w);
    w.form.update();
    const Rect at = w.box.bounds();
    EXPECT_EQ(w.box.picture().bitmap().pixel(3, 4), kInk) << k.what;
    EXPECT_EQ(w.shown().pixel(at.left + 3, at.top + 4), kInk) << k.what;
    // Drawing goes on, in the frame again wherever the box may own it.
    Canvas& c = w.box.canvas();
    c.SetPixel(6, 6, kInk);
    w.form.update();
    EXPECT_EQ(w.boxInFrame(), k.inFrameAfter) << k.what;
    EXPECT_EQ(w.shown().pixel(at.left + 6, at.top + 6), kInk) << k.what;
    EXPECT_EQ(w.shown().pixel(at.left + 3, at.top + 4), kInk) << k.what;
    if (w.sprite.left() == 25) {
      EXPECT_EQ(w.shown().pixel(26, 16), kSprite) << k.what;  // the control over the box
    }
  }
}

TEST(DrawInFrame, ReplacedWindowPixelsAreNeverReadAgain) {
  Window w;
  w.draw(3, 4);
  w.backend.replace = true;  // e.g. the display made the window's memory anew
  w.form.currentFrameGeneration();  // the form learns of it before anything is composed
  EXPECT_EQ(w.box.picture().bitmap().pixel(3, 4), colors::white);  // not the old garbage
  w.form.update();
  // What the old pixels held is gone: the box starts blank rather than show their garbage.
  for (int y = kBoxAt.top; y < kBoxAt.bottom; ++y)
    for (int x = kBoxAt.left; x < kBoxAt.right; ++x)
      ASSERT_EQ(w.shown().pixel(x, y), colors::white) << x << "," << y;
  EXPECT_EQ(w.shown().pixel(0, 29), kSkin);
  // The next drawing is in the new pixels.
  w.draw(1, 1);
  EXPECT_TRUE(w.boxInFrame());
  EXPECT_EQ(w.shown(), w.expected(1, 1));

  // Replaced between two drawings: the drawing does not land in the old ones.
  w.backend.replace = true;
  w.draw(2, 2);
  EXPECT_EQ(w.shown(), w.expected(2, 2));
}

TEST(DrawInFrame, APaintBoxShowsWhatLiesBeneathUntilDrawnOnThenDrawsInTheFrame) {
  ReplacingBackend backend;
  Application app{backend};
  Form form{app, "F", {40, 30}};
  auto& skin = form.add<Image>("skin", Rect::fromSize(0, 0, 40, 30));
  skin.setPicture(Picture(Bitmap(40, 30, kSkin), PictureFormat::Bitmap));
  auto& box = form.add<PaintBox>("box", kBoxAt);
  auto& sprite = form.add<Image>("sprite", Rect::fromSize(0, 0, 4, 4));
  sprite.setPicture(Picture(Bitmap(4, 4, kSprite), PictureFormat::Bitmap));
  box.drawsInFrame = true;
  form.show();
  const Bitmap& shown = backend.window(form.windowId())->frame;
  const auto at = [&](int x, int y) { return shown.pixel(kBoxAt.left + x, kBoxAt.top + y); };
  EXPECT_EQ(at(3, 4), kSkin);

  box.canvas().SetPixel(3, 4, kInk);  // the rest of the box is its blank surface from now on
  form.update();
  EXPECT_EQ(at(3, 4), kInk);
  EXPECT_EQ(at(0, 0), colors::white);
  int64_t before = backend.presentedPixels;
  box.canvas().SetPixel(5, 6, kInk);  // now straight into the frame, and shown alone
  form.update();
  EXPECT_TRUE(box.ownsFrameArea());
  EXPECT_EQ(backend.presentedPixels - before, 1);
  form.invalidate({0, 0, 40, 30});
  form.update();
  EXPECT_EQ(at(3, 4), kInk);
  EXPECT_EQ(at(5, 6), kInk);
  EXPECT_EQ(at(0, 0), colors::white);
  EXPECT_EQ(shown.pixel(0, 29), kSkin);

  // A control over it: the box takes its pixels back, and both show.
  sprite.setBounds(Rect::fromSize(25, 15, 4, 4));
  form.update();
  EXPECT_FALSE(box.ownsFrameArea());
  before = backend.presentedPixels;
  box.canvas().SetPixel(1, 1, kInk);  // composed from its own pixels, and again only there
  form.update();
  EXPECT_EQ(backend.presentedPixels - before, 1);
  EXPECT_EQ(at(3, 4), kInk);
  EXPECT_EQ(at(1, 1), kInk);
  EXPECT_EQ(shown.pixel(26, 16), kSprite);

  // The frame's pixels replaced while it draws in them: nothing is read from the old ones.
  sprite.setBounds(Rect::fromSize(0, 0, 4, 4));
  box.canvas().SetPixel(2, 2, kInk);
  form.update();
  ASSERT_TRUE(box.ownsFrameArea());
  backend.replace = true;
  form.update();
  EXPECT_EQ(at(3, 4), colors::white);
  EXPECT_EQ(at(0, 0), colors::white);
}

TEST(BitmapView, APartOfABitmapIsDrawnInPlaceAndCopiesAsItsOwnPixels) {
  Bitmap whole(6, 5, colors::white);
  Bitmap part = Bitmap::view(whole, {2, 1, 5, 4});
  ASSERT_EQ(part.size(), (Size{3, 3}));
  EXPECT_FALSE(part.contiguous());
  part.setPixel(0, 0, kInk);
  part.row(2)[2] = kSprite;
  EXPECT_EQ(whole.pixel(2, 1), kInk);
  EXPECT_EQ(whole.pixel(4, 3), kSprite);

  Bitmap expected(3, 3, colors::white);
  expected.setPixel(0, 0, kInk);
  expected.setPixel(2, 2, kSprite);
  const Bitmap copy = part;
  EXPECT_TRUE(copy.contiguous());
  EXPECT_FALSE(copy.isView());
  EXPECT_EQ(copy, expected);
  EXPECT_EQ(part, expected);

  Bitmap grown = part;
  grown.resize(4, 3, colors::black);
  EXPECT_EQ(grown.pixel(2, 2), kSprite);
  EXPECT_EQ(grown.pixel(3, 0), colors::black);
  EXPECT_EQ(whole.pixel(5, 1), colors::white);  // the resize left the whole alone

  EXPECT_TRUE(Bitmap::view(whole, {7, 0, 9, 2}).empty());  // outside
  EXPECT_EQ(Bitmap::view(whole, {4, 3, 9, 9}).size(), (Size{2, 2}));  // clipped
}

}  // namespace
}  // namespace tk
