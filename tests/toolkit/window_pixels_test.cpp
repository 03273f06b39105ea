// Where a form composes: in the window's own pixels when the backend lends them (nothing to
// copy on present), in a frame of its own otherwise; a hidden window is not composed at all.
#include <gtest/gtest.h>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/image.h"

#include "counting_image.h"

namespace tk {
namespace {

constexpr Color kRed = rgb(255, 0, 0), kBlue = rgb(0, 0, 255);

// A display whose windows have pixels of their own, as a real one's window surface.
class LendingBackend : public HeadlessBackend {
 public:
  Bitmap* windowPixels(WindowId, Size size, bool& fresh) override {
    if (store.size() != size_t(size.w) * size.h) {
      store.assign(size_t(size.w) * size.h, 0xdeadbeef);  // garbage, as new window memory
      lent = Bitmap::view(store.data(), size.w, size.h);
      fresh = true;
    }
    return &lent;
  }
  void present(WindowId id, const Bitmap& frame, const std::vector<Rect>& dirty,
               const std::vector<LayerPart>& layers) override {
    presentedLent = &frame == &lent;
    HeadlessBackend::present(id, frame, dirty, layers);
  }
  std::vector<Color> store;
  Bitmap lent;
  bool presentedLent = false;
};

TEST(WindowPixels, TheFormComposesInTheLentPixelsAndAllOfThemWhenTheyAreNew) {
  LendingBackend backend;
  Application app{backend};
  Form form{app, "F", {40, 30}};
  form.color = colors::green;
  auto& box = form.add<Image>("box", Rect::fromSize(10, 10, 5, 5));
  box.setPicture(Picture(Bitmap(5, 5, colors::white), PictureFormat::Bitmap));
  form.show();
  EXPECT_TRUE(backend.presentedLent);
  EXPECT_EQ(backend.store[0], colors::green);  // the garbage is gone everywhere
  EXPECT_EQ(backend.store[size_t(12) * 40 + 12], colors::white);
  EXPECT_EQ(backend.window(form.windowId())->frame, Bitmap::view(backend.store.data(), 40, 30));

  // The window was resized behind the form's back: its new pixels are composed in full,
  // not only where something changed.
  backend.store.clear();
  box.canvas().SetPixel(0, 0, colors::black);
  form.update();
  EXPECT_EQ(backend.store[0], colors::green);
  EXPECT_EQ(backend.store[size_t(10) * 40 + 10], colors::black);
}

TEST(WindowPixels, AHiddenWindowIsComposedOnlyWhenShown) {
  HeadlessBackend backend;
  Application app{backend};
  Form form{app, "F", {40, 30}};
  auto& box = AddCountingBox(form, "box", Rect::fromSize(0, 0, 40, 30), colors::white);
  box.canvas().SetPixel(3, 3, colors::black);
  form.update();
  EXPECT_EQ(box.paints, 0);
  form.show();
  EXPECT_EQ(box.paints, 1);
  EXPECT_EQ(backend.window(form.windowId())->frame.pixel(3, 3), colors::black);
  EXPECT_EQ(backend.window(form.windowId())->frame.pixel(4, 3), colors::white);
}

// A display that says when a window is covered by others.
class CoveringBackend : public HeadlessBackend {
 public:
  bool windowCovered(WindowId) override { return covered; }
  bool covered = false;
};

TEST(WindowPixels, ACoveredWindowIsComposedWhenItShowsAgainWithAllThatChangedMeanwhile) {
  CoveringBackend backend;
  Application app{backend};
  Form form{app, "F", {40, 30}};
  auto& box = AddCountingBox(form, "box", Rect::fromSize(0, 0, 40, 30), colors::white);
  form.show();
  const int paintsWhenShown = box.paints;
  backend.covered = true;
  box.canvas().SetPixel(3, 3, colors::black);
  box.canvas().SetPixel(30, 20, colors::black);
  form.update();
  EXPECT_EQ(box.paints, paintsWhenShown);
  EXPECT_EQ(backend.window(form.windowId())->frame.pixel(3, 3), colors::white);

  backend.covered = false;
  form.update();
  EXPECT_EQ(backend.window(form.windowId())->frame.pixel(3, 3), colors::black);
  EXPECT_EQ(backend.window(form.windowId())->frame.pixel(30, 20), colors::black);
}

// The display lost what the window showed (mapped, uncovered, restored): all of the frame is
// shown again as it is, and only what changed meanwhile is composed.
TEST(WindowPixels, AnExposedWindowIsShownAgainWithoutComposingWhatDidNotChange) {
  HeadlessBackend backend;
  Application app{backend};
  Form form{app, "F", {40, 30}};
  auto& box = AddCountingBox(form, "box", Rect::fromSize(0, 0, 40, 30), colors::white);
  form.show();
  const int paintsWhenShown = box.paints;

  Event expose;
  expose.type = Event::Type::Expose;
  expose.window = form.windowId();
  int64_t before = backend.presentedPixels;
  app.dispatch(expose);
  form.update();
  EXPECT_EQ(box.paints, paintsWhenShown);
  EXPECT_EQ(backend.presentedPixels - before, 40 * 30);

  box.canvas().SetPixel(3, 3, colors::black);
  before = backend.presentedPixels;
  app.dispatch(expose);
  form.update();
  EXPECT_EQ(box.paints, paintsWhenShown + 1);
  EXPECT_EQ(backend.presentedPixels - before, 40 * 30);
  EXPECT_EQ(backend.window(form.windowId())->frame.pixel(3, 3), colors::black);
  EXPECT_EQ(backend.window(form.windowId())->frame.pixel(4, 3), colors::white);

  // Nothing changed and nothing lost: nothing to do.
  before = backend.presentedPixels;
  form.update();
  EXPECT_EQ(backend.presentedPixels, before);
}

TEST(BitmapView, DrawsInTheViewedPixelsAndCopiesOwnTheirs) {
  std::vector<Color> memory(6, colors::white);
  Bitmap view = Bitmap::view(memory.data(), 3, 2);
  view.setPixel(2, 1, kRed);
  EXPECT_EQ(memory[5], kRed);

  Bitmap copy = view;  // a copy is a picture of its own
  copy.setPixel(0, 0, kBlue);
  EXPECT_EQ(memory[0], colors::white);
  EXPECT_FALSE(copy.isView());
  EXPECT_EQ(copy.pixel(2, 1), kRed);

  Bitmap moved = std::move(view);  // a moved view still draws in the same pixels
  moved.setPixel(1, 0, colors::green);
  EXPECT_EQ(memory[1], colors::green);

  moved.resize(4, 2, colors::black);  // grown, it owns its pixels
  moved.setPixel(0, 1, kBlue);
  EXPECT_EQ(memory[3], colors::white);
  EXPECT_EQ(moved.pixel(2, 1), kRed);
  EXPECT_EQ(moved.pixel(3, 1), colors::black);

  Bitmap owned(2, 2, colors::white);
  Bitmap stolen = std::move(owned);  // moving an owner keeps the pixels it points at
  stolen.setPixel(1, 1, kRed);
  EXPECT_EQ(stolen.pixel(1, 1), kRed);
  EXPECT_FALSE(stolen.isView());
}

}  // namespace
}  // namespace tk
