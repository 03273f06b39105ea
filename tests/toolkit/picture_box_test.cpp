/*
 * Checks how picture boxes lay out, share, draw and show their pictures. A parameterised suite
 * passes plain numbers to layoutPicture; the other tests add controls to a small form. The usual
 * path there is to set a picture or draw through a canvas, let form.update() compose, and compare
 * pixels in the form's frame or the backend's window. Drawing shows in picture() at once, but in
 * the window only after an update.
 */
#include <gtest/gtest.h>

#include "case_name.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/image.h"
#include "toolkit/image_list.h"
#include "toolkit/label.h"

namespace tk {
namespace {

// One row of the table: a picture of w by h in a box of cw by ch, the three layout flags, and the
// rectangle the picture should cover, relative to the box.
struct LayoutCase {
  const char* what;
  int w, h, cw, ch;
  bool stretch, proportional, center;
  Rect expected;
};

class PictureLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(PictureLayout, FollowsThePictureBoxRule) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(layoutPicture(c.w, c.h, c.cw, c.ch, c.stretch, c.proportional, c.center), c.expected);
}

// Divisions drop the fraction. For 600x500 in 466x273, the full width would need a height of 500 *
// 466 / 600 = 388, over 273, so the height decides: 600 * 273 / 500 = 327 wide, centred at (466 -
// 327) / 2 = 69. Negative offsets truncate towards zero: (100 - 101) / 2 is 0 and (100 - 103) / 2
// is -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureLayout,
    testing::Values(
        LayoutCase{"wide picture on a screen: scaled to the width, centred vertically",
                   4000, 1000, 1024, 768, false, true, true, Rect::fromSize(0, 256, 1024, 256)},
        LayoutCase{"small picture: natural size, centred",
                   300, 200, 1024, 768, false, true, true, Rect::fromSize(362, 284, 300, 200)},
        LayoutCase{"proportional alone never enlarges",
                   100, 50, 466, 273, false, true, false, Rect::fromSize(0, 0, 100, 50)},
        LayoutCase{"tall picture: the height wins, width truncated",
                   800, 3000, 466, 273, false, true, true, Rect::fromSize(197, 0, 72, 273)},
        LayoutCase{"wide picture whose scaled height is too high: reduced to the height",
                   600, 500, 466, 273, false, true, true, Rect::fromSize(69, 0, 327, 273)},
        LayoutCase{"square picture larger than the box: h >= w branch",
                   1000, 1000, 466, 273, false, true, false, Rect::fromSize(0, 0, 273, 273)},
        LayoutCase{"stretch without proportional fills the box, also enlarging",
                   10, 10, 466, 273, true, false, true, Rect::fromSize(0, 0, 466, 273)},
        LayoutCase{"stretch with proportional scales a wide picture to the width",
                   1500, 2000, 1024, 2000, true, true, false, Rect::fromSize(0, 0, 1024, 1365)},
        // Scaled sizes that come out whole are not a pixel short (273 * 324 / 364 = 243,
        // 1024 * 930 / 1280 = 744).
        LayoutCase{"whole scaled width is not a pixel short",
                   324, 364, 466, 273, false, true, true, Rect::fromSize(111, 0, 243, 273)},
        LayoutCase{"whole scaled height is not a pixel short",
                   1280, 930, 1024, 768, false, true, true, Rect::fromSize(0, 12, 1024, 744)},
        // Centring a picture larger than the box without scaling: the offset truncates.
        LayoutCase{"centred one pixel too large: offset truncates to zero",
                   101, 51, 100, 50, false, false, true, Rect::fromSize(0, 0, 101, 51)},
        LayoutCase{"centred three pixels too large: offset of minus one",
                   103, 53, 100, 50, false, false, true, Rect::fromSize(-1, -1, 103, 53)}),
    artpack::testing_support::NamedByWhat());

class PictureBoxTest : public testing::Test {
 protected:
  PictureBoxTest() { form.show(); }  // a window is composed while it is shown
  // The order of these three members matters: app is built from backend and form from app, and
  // they are destroyed in reverse. The constructor body runs after all three exist, so it can show
  // the form.
  HeadlessBackend backend;
  Application app{backend};
  Form form{app, "F", {100, 80}};
};

TEST_F(PictureBoxTest, DrawingOnAnEmptyBoxGivesItABitmapOfItsSize) {
  Image& box = form.add<Image>("box", Rect::fromSize(10, 10, 30, 20));
  EXPECT_FALSE(box.hasPicture());
  box.canvas().brush.color = colors::black;
  box.canvas().FillRect({0, 0, 5, 5});
  ASSERT_TRUE(box.hasPicture());
  // The bitmap takes its size from the box, 30x20, not from the 5x5 rectangle that was filled.
  EXPECT_EQ(box.picture().width(), 30);
  EXPECT_EQ(box.picture().height(), 20);
}

TEST_F(PictureBoxTest, ABoxHoldingADecodedPictureCannotBeDrawnOn) {
  Image& box = form.add<Image>("box", Rect::fromSize(0, 0, 30, 20));
  box.setPicture(Picture(Bitmap(4, 4), PictureFormat::Png));
  // The refusal comes from canvas() itself, before anything is drawn. The format decides it: boxes
  // given a PictureFormat::Bitmap picture elsewhere in these tests can be drawn on.
  EXPECT_THROW(box.canvas(), std::runtime_error);
}

TEST_F(PictureBoxTest, CopiesSharePixelsUntilOneIsDrawnOn) {
  Image& a = form.add<Image>("a", Rect::fromSize(0, 0, 4, 4));
  Image& b = form.add<Image>("b", Rect::fromSize(0, 0, 4, 4));
  a.canvas().brush.color = colors::gray;
  a.canvas().FillRect({0, 0, 4, 4});
  b.setPicture(a.picture());
  // Setting a picture copies no pixels. The next drawing on a must give a its own pixels first, or
  // the white fill would show up in b too.
  EXPECT_TRUE(b.picture().sharesPixelsWith(a.picture()));
  a.canvas().brush.color = colors::white;
  a.canvas().FillRect({0, 0, 4, 4});
  EXPECT_EQ(b.picture().bitmap().pixel(0, 0), colors::gray);
  EXPECT_EQ(a.picture().bitmap().pixel(0, 0), colors::white);
}

TEST_F(PictureBoxTest, EmptyBoxShowsWhatLiesBeneathAndTransparentSkipsTheKeyColour) {
  form.color = colors::green;
  Image& empty = form.add<Image>("empty", Rect::fromSize(0, 0, 10, 10));
  (void)empty;
  // With a single row, the bottom-left pixel is (0, 0). The box sits at x = 20, so that pixel
  // falls on form pixel (20, 0), where the green must come through, and the white one falls on
  // (21, 0).
  Bitmap arrow(3, 1, colors::magenta);
  arrow.setPixel(1, 0, colors::white);  // bottom-left pixel stays magenta: the key colour
  Image& keyed = form.add<Image>("keyed", Rect::fromSize(20, 0, 3, 1));
  keyed.transparent = true;
  keyed.setPicture(Picture(arrow, PictureFormat::Bitmap));
  form.update();
  EXPECT_EQ(form.frame().pixel(5, 5), colors::green);
  EXPECT_EQ(form.frame().pixel(20, 0), colors::green);
  EXPECT_EQ(form.frame().pixel(21, 0), colors::white);
}

TEST_F(PictureBoxTest, AutoSizeTakesThePictureSize) {
  Image& box = form.add<Image>("box", Rect::fromSize(5, 6, 1, 1));
  // Set before the picture arrives, so that setPicture does the resizing. Only the size follows
  // the picture; the corner stays at (5, 6).
  box.autoSize = true;
  box.setPicture(Picture(Bitmap(18, 15), PictureFormat::Png));
  EXPECT_EQ(box.bounds(), Rect::fromSize(5, 6, 18, 15));
}

TEST_F(PictureBoxTest, ScaledPictureIsAveragedNotSampled) {
  // A 2-pixel checker shrunk to half: every pixel is the average grey.
  Bitmap checker(40, 40);
  // Neighbouring pixels alternate, so each 2x2 block holds two white and two black ones: (2 * 255
  // + 2 * 0) / 4 = 127.5. The tolerance below allows either rounding, while plain sampling would
  // give 0 or 255.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) checker.setPixel(x, y, (x + y) % 2 ? colors::white : colors::black);
  Image& box = form.add<Image>("box", Rect::fromSize(0, 0, 20, 20));
  box.proportional = true;
  box.setPicture(Picture(checker, PictureFormat::Png));
  form.update();
  const Color c = form.frame().pixel(10, 10);
  EXPECT_NEAR(red(c), 128, 2);
  EXPECT_EQ(red(c), green(c));
}

TEST_F(PictureBoxTest, FrameStripShowsOnlyFramesInRange) {
  Bitmap strip(6, 2);
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 2; ++y) strip.setPixel(x, y, x < 3 ? colors::gray : colors::white);
  // Frames 3 pixels wide cut the 6-pixel strip in two: frame 0 is gray, frame 1 is white.
  ImageList list(strip, 3);
  ASSERT_EQ(list.count(), 2);
  Image& sprite = form.add<Image>("sprite", Rect::fromSize(0, 0, 3, 2));
  list.GetBitmap(1, sprite);
  EXPECT_EQ(sprite.picture().bitmap().pixel(0, 0), colors::white);
  // An index below zero or at or past the count leaves the target as it was, so the white of frame
  // 1 stays.
  for (int k : {-1, 2, 80}) {
    list.GetBitmap(k, sprite);
    EXPECT_EQ(sprite.picture().bitmap().pixel(0, 0), colors::white) << k;
  }
  // With the box emptied first, an ignored index has to leave it empty, not give it a blank
  // picture.
  sprite.clearPicture();
  list.GetBitmap(-1, sprite);
  EXPECT_FALSE(sprite.hasPicture());

  // Deferred: the strip is made once, when a frame is first asked for, into the same frames;
  // a strip that cannot be made gives an empty list.
  int made = 0;
  ImageList later = ImageList::deferred([&] { ++made; return strip; }, 3);
  EXPECT_EQ(made, 0);
  later.GetBitmap(1, sprite);
  EXPECT_EQ(sprite.picture().bitmap().pixel(0, 0), colors::white);
  EXPECT_EQ(later.count(), 2);
  EXPECT_EQ(later.height(), 2);
  EXPECT_EQ(later.frame(0).bitmap(), list.frame(0).bitmap());
  // GetBitmap, count, height and frame have all been used by now, yet the maker ran once.
  EXPECT_EQ(made, 1);
  ImageList none = ImageList::deferred([] { return Bitmap(); }, 3);
  EXPECT_EQ(none.count(), 0);
  EXPECT_EQ(none.width(), 0);
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

TEST_F(PictureBoxTest, AHeldCanvasNeverWritesIntoAPictureSharedSince) {
  Image& a = form.add<Image>("a", Rect::fromSize(0, 0, 4, 4));
  Image& b = form.add<Image>("b", Rect::fromSize(10, 0, 4, 4));
  Canvas& c = a.canvas();
  c.pen = {colors::green, 1};
  c.brush = {colors::gray, false};
  c.FillRect({0, 0, 4, 4});
  // From here both boxes share pixels while c still refers to a's canvas. Drawing through c must
  // therefore separate them at the time of drawing; a check made only inside canvas() would be
  // skipped here.
  b.setPicture(a.picture());
  c.Rectangle(0, 0, 4, 4);  // through the reference held from before the share
  EXPECT_EQ(b.picture().bitmap().pixel(0, 0), colors::gray);
  EXPECT_EQ(a.picture().bitmap().pixel(0, 0), colors::green);  // pen kept across the copy
  // The outline is one pixel wide, so (1, 1) lies inside it and keeps the gray of the brush.
  EXPECT_EQ(a.picture().bitmap().pixel(1, 1), colors::gray);
}

TEST_F(PictureBoxTest, APictureTakenFromTheBoxIsNotChangedByLaterDrawing) {
  constexpr Color kInk = rgb(250, 10, 10);
  Image& box = form.add<Image>("box", Rect::fromSize(10, 8, 20, 12));
  Canvas& c = box.canvas();
  c.brush.color = colors::black;
  c.FillRect({0, 0, 20, 12});
  c.SetPixel(3, 4, kInk);
  form.update();
  // A Picture held by value, not a reference into the box, so it has to keep the state of this
  // moment. The updates on either side make sure that composing does not disturb this.
  const Picture taken = box.picture();
  c.SetPixel(7, 2, kInk);
  form.update();
  EXPECT_EQ(taken.bitmap().pixel(3, 4), kInk);
  EXPECT_EQ(taken.bitmap().pixel(7, 2), colors::black);
  EXPECT_EQ(box.picture().bitmap().pixel(7, 2), kInk);
  const Bitmap& shown = backend.window(form.windowId())->frame;
  // Window positions are the box's corner (10, 8) plus the place drawn: (7, 2) lands on (17, 10)
  // and (3, 4) on (13, 12).
  EXPECT_EQ(shown.pixel(17, 10), kInk);
  EXPECT_EQ(shown.pixel(13, 12), kInk);
}

TEST_F(PictureBoxTest, APaintBoxShowsWhatLiesBeneathUntilDrawnOnThenOnlyWhatChanged) {
  constexpr Color kSkin = rgb(20, 40, 60), kSprite = rgb(0, 200, 0), kInk = rgb(250, 10, 10);
  const Rect at = Rect::fromSize(10, 8, 20, 12);
  auto& skin = form.add<Image>("skin", Rect::fromSize(0, 0, 100, 80));
  skin.setPicture(Picture(Bitmap(100, 80, kSkin), PictureFormat::Bitmap));
  auto& box = form.add<PaintBox>("box", at);
  // Added last, so it lies above the paint box once the two overlap. For now it sits in the form's
  // corner, clear of the box.
  auto& sprite = form.add<Image>("sprite", Rect::fromSize(0, 0, 4, 4));
  sprite.setPicture(Picture(Bitmap(4, 4, kSprite), PictureFormat::Bitmap));
  form.update();
  // A reference to the live frame, so later reads see each new update without fetching it again.
  const Bitmap& shown = backend.window(form.windowId())->frame;
  const auto in = [&](int x, int y) { return shown.pixel(at.left + x, at.top + y); };
  EXPECT_EQ(in(3, 4), kSkin);

  box.canvas().SetPixel(3, 4, kInk);  // the rest of the box is its blank surface now
  form.update();
  EXPECT_EQ(in(3, 4), kInk);
  EXPECT_EQ(in(0, 0), colors::white);
  EXPECT_EQ(in(19, 11), colors::white);
  // right and bottom are exclusive: (30, 20) is the first pixel diagonally outside the box and
  // must still show the skin.
  EXPECT_EQ(shown.pixel(at.right, at.bottom), kSkin);
  // The counter runs on over the backend's life, so only the difference across one update tells
  // how much that update presented.
  int64_t before = backend.presentedPixels;
  box.canvas().SetPixel(5, 6, kInk);
  form.update();
  EXPECT_EQ(backend.presentedPixels - before, 1);
  EXPECT_EQ(in(5, 6), kInk);

  // A control moved over it lies above it; the box goes on drawing beneath.
  sprite.setBounds(Rect::fromSize(25, 15, 4, 4));
  form.update();
  before = backend.presentedPixels;
  // Box pixel (16, 8) is form pixel (26, 16), inside the sprite that now starts at (25, 15). The
  // changed pixel is still presented, but it has to be composed with the sprite on top.
  box.canvas().SetPixel(16, 8, kInk);  // under the sprite
  form.update();
  EXPECT_EQ(backend.presentedPixels - before, 1);
  box.canvas().SetPixel(1, 1, kInk);
  form.update();
  EXPECT_EQ(in(1, 1), kInk);
  EXPECT_EQ(shown.pixel(26, 16), kSprite);
  EXPECT_EQ(shown.pixel(25, 14), colors::white);

  // Composed again in full, the window shows the same.
  const Bitmap pieces = shown;
  form.invalidateAll();
  form.update();
  EXPECT_EQ(shown, pieces);
  EXPECT_EQ(in(3, 4), kInk);
  EXPECT_EQ(in(5, 6), kInk);
}

TEST_F(PictureBoxTest, CanvasStateSurvivesAScaledPaint) {
  Image& a = form.add<Image>("a", Rect::fromSize(0, 0, 8, 8));
  Canvas& c = a.canvas();
  c.pen = {colors::green, 1};
  a.setStretch(true);
  // Twice the picture's 8x8 size, so painting needs a scaled copy. Making that copy must not reset
  // the pen or detach the canvas that c refers to.
  a.setSize(16, 16);
  form.update();  // paints a scaled copy
  c.MoveTo(0, 0);
  c.LineTo(3, 0);
  EXPECT_EQ(a.picture().bitmap().pixel(1, 0), colors::green);
  form.invalidateAll();
  form.update();
  // At a scale of 2, form pixel (2, 0) comes from picture pixel (1, 0), which the line has just
  // coloured. A copy kept from the first paint would not have it.
  EXPECT_EQ(form.frame().pixel(2, 0), colors::green);  // the scaled copy was renewed
}

}  // namespace
}  // namespace tk
