// Controls that keep their pixels in a layer (Image::layered, PaintBox::layered): the window
// shows them from there where nothing lies above them, composes them like any other control
// where something does, and what it shows is always what painting every control back to front
// gives. The pixels are the control's own: a picture taken from the box is them, not a copy.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace tk {
namespace {

constexpr Color kSkin = rgb(20, 40, 60), kInk = rgb(250, 10, 10), kSprite = rgb(0, 200, 0);
const Rect kBoxAt = Rect::fromSize(10, 8, 20, 12);

// Keeps every present's rectangles, to check that frame and layers never claim one pixel
// twice and that an exposed window is shown again in all of it.
class RecordingBackend : public HeadlessBackend {
 public:
  void present(WindowId id, const Bitmap& frame, const std::vector<Rect>& dirty,
               const std::vector<LayerPart>& layers) override {
    last = {dirty, {}};
    for (const LayerPart& part : layers)
      for (const Rect& r : part.rects) last.fromLayers.push_back(r);
    HeadlessBackend::present(id, frame, dirty, layers);
  }
  struct Present {
    std::vector<Rect> fromFrame, fromLayers;
  } last;
};

// Every visible control painted back to front into a bitmap of the form's colour: what the
// window must show, composed without the form.
Bitmap paintedWhole(const Form& form) {
  Bitmap b(form.width(), form.height(), form.color);
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& c : form.controls())
      if (c->visible() && c->windowed() == (pass == 1))
        c->paint(b, c->bounds().intersect(b.bounds()));
  return b;
}

// Where the window shows other than `expected`: "" when nowhere, else the first such pixel.
std::string Difference(const Bitmap& shown, const Bitmap& expected) {
  if (shown.size() != expected.size()) return "the sizes differ";
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) != expected.pixel(x, y)) {
        std::ostringstream out;
        out << "at " << x << "," << y << std::hex << ": " << shown.pixel(x, y) << " instead of "
            << expected.pixel(x, y);
        return out.str();
      }
  return "";
}

int64_t Overlap(const std::vector<Rect>& a, const std::vector<Rect>& b, bool same) {
  int64_t n = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = same ? i + 1 : 0; j < b.size(); ++j) {
      const Rect o = a[i].intersect(b[j]);
      if (!o.empty()) n += int64_t(o.width()) * o.height();
    }
  return n;
}

struct Window {
  RecordingBackend backend;
  Application app{backend};
  Form form{app, "F", {40, 30}};
  Image& skin = form.add<Image>("skin", Rect::fromSize(0, 0, 40, 30));
  Image& box = form.add<Image>("box", kBoxAt);
  Image& sprite = form.add<Image>("sprite", Rect::fromSize(0, 0, 4, 4));

  Window() {
    skin.setPicture(Picture(Bitmap(40, 30, kSkin), PictureFormat::Bitmap));
    sprite.setPicture(Picture(Bitmap(4, 4, kSprite), PictureFormat::Bitmap));
    box.layered = true;
    form.show();
  }
  const Bitmap& shown() { return backend.window(form.windowId())->frame; }
  // The display lost what the window showed: it is shown again, all of it.
  void expose() {
    Event e;
    e.type = Event::Type::Expose;
    e.window = form.windowId();
    app.dispatch(e);
    form.update();
  }
  // Draws a black box with one ink pixel at (x, y) of the box, and lets the form show it.
  void draw(int x, int y) {
    Canvas& c = box.canvas();
    c.brush.color = colors::black;
    c.FillRect({0, 0, box.width(), box.height()});
    c.SetPixel(x, y, kInk);
    form.update();
  }
};

TEST(Layer, TheBoxIsShownFromItsLayerAndOnlyWhatItDrawsGoesUp) {
  Window w;
  w.draw(3, 4);
  ASSERT_TRUE(w.form.showsFromLayer(w.box));
  EXPECT_EQ(Difference(w.shown(), paintedWhole(w.form)), "");
  const int64_t before = w.backend.presentedFromLayers, all = w.backend.presentedPixels;
  w.box.canvas().SetPixel(5, 6, kInk);
  w.form.update();
  EXPECT_EQ(w.backend.presentedFromLayers - before, 1);
  EXPECT_EQ(w.backend.presentedPixels - all, 1);  // nothing composed or sent from the frame
  EXPECT_EQ(w.shown().pixel(kBoxAt.left + 5, kBoxAt.top + 6), kInk);
  EXPECT_EQ(Difference(w.shown(), paintedWhole(w.form)), "");
}

TEST(Layer, APictureTakenFromTheBoxIsItsPixelsUntilTheBoxDrawsAgain) {
  Window w;
  w.draw(3, 4);
  const Picture taken = w.box.picture();
  ASSERT_NE(w.box.drawnPixels(), nullptr);
  EXPECT_EQ(taken.bitmap().row(0), w.box.drawnPixels()->row(0)) << "the very pixels";
  // Drawing again gives the box pixels of its own; the picture keeps what it was given.
  w.draw(7, 2);
  EXPECT_EQ(taken.bitmap().pixel(3, 4), kInk);
  EXPECT_EQ(taken.bitmap().pixel(7, 2), colors::black);
  EXPECT_EQ(w.box.picture().bitmap().pixel(7, 2), kInk);
  EXPECT_NE(taken.bitmap().row(0), w.box.drawnPixels()->row(0));
  EXPECT_TRUE(w.form.showsFromLayer(w.box)) << "the new pixels are in a layer too";
  EXPECT_EQ(Difference(w.shown(), paintedWhole(w.form)), "");
}

// Whatever the layout does, the window shows what painting it all gives, the box is shown from
// its layer exactly when nothing lies above it, and no pixel is sent from frame and layer both.
TEST(Layer, TheBoxIsComposedWhereverItMayNotBeShownFromItsLayer) {
  struct Case {
    const char* what;
    std::function<void(Window&)> change;
    bool fromLayer;
  };
  const Case cases[] = {
      {"nothing changed", [](Window&) {}, true},
      {"a later control moved over it",
       [](Window& w) { w.sprite.setBounds(Rect::fromSize(25, 15, 4, 4)); }, false},
      {"a hidden control over it shown",
       [](Window& w) {
         w.sprite.setVisible(false);
         w.sprite.setBounds(Rect::fromSize(25, 15, 4, 4));
         w.form.update();
         w.sprite.setVisible(true);
       },
       false},
      {"the control over it moved away again",
       [](Window& w) {
         w.sprite.setBounds(Rect::fromSize(25, 15, 4, 4));
         w.form.update();
         w.sprite.setBounds(Rect::fromSize(0, 0, 4, 4));
       },
       true},
      {"an earlier control under it changed", [](Window& w) { w.skin.canvas().SetPixel(15, 10, kSprite); },
       true},
      {"the box moved", [](Window& w) { w.box.setBounds(kBoxAt.offset(1, 0)); }, true},
      {"the box moved partly out of the window",
       [](Window& w) { w.box.setBounds(kBoxAt.offset(30, 0)); }, false},
      {"the box shows its picture centred in a larger box",
       [](Window& w) {
         w.box.center = true;
         w.box.setBounds(Rect::fromSize(8, 6, 24, 16));
       },
       false},
      {"the box made transparent",
       [](Window& w) {
         w.box.transparent = true;
         w.box.invalidate();
       },
       false},
      {"the window hidden and shown", [](Window& w) { w.form.hide(); w.form.show(); }, true},
      {"the window resized", [](Window& w) { w.form.setClientSize({44, 32}); }, true},
  };
  for (const Case& k : cases) {
    Window w;
    w.draw(3, 4);
    k.change(w);
    w.form.update();
    EXPECT_EQ(w.form.showsFromLayer(w.box), k.fromLayer) << k.what;
    EXPECT_EQ(Difference(w.shown(), paintedWhole(w.form)), "") << k.what;
    // Drawing goes on; what the box drew before stays with it.
    w.box.canvas().SetPixel(6, 6, kInk);
    w.form.update();
    EXPECT_EQ(Difference(w.shown(), paintedWhole(w.form)), "") << k.what;
    EXPECT_EQ(w.box.picture().bitmap().pixel(3, 4), kInk) << k.what;
    EXPECT_EQ(Overlap(w.backend.last.fromFrame, w.backend.last.fromLayers, false), 0) << k.what;
    // The display lost the window: the frame as it stands and the layers show the same.
    w.expose();
    EXPECT_EQ(Difference(w.shown(), paintedWhole(w.form)), "") << k.what << ", exposed";
    // Composed anew in full: the same again.
    w.form.invalidateAll();
    w.form.update();
    EXPECT_EQ(Difference(w.shown(), paintedWhole(w.form)), "") << k.what;
    EXPECT_EQ(Overlap(w.backend.last.fromFrame, w.backend.last.fromLayers, false), 0) << k.what;
  }
}

TEST(Layer, TheBoxPixelsOutliveAResizeAndAHideOfTheWindow) {
  Window w;
  w.draw(3, 4);
  const Bitmap* pixels = w.box.drawnPixels();
  w.form.hide();
  w.form.setClientSize({60, 50});
  w.form.show();
  EXPECT_EQ(w.box.drawnPixels(), pixels) << "the same pixels, never taken back or made anew";
  EXPECT_EQ(w.box.picture().bitmap().pixel(3, 4), kInk);
  EXPECT_EQ(w.shown().pixel(kBoxAt.left + 3, kBoxAt.top + 4), kInk);
  EXPECT_EQ(Difference(w.shown(), paintedWhole(w.form)), "");
}

TEST(Layer, AnExposedWindowIsShownAgainInAllOfItFromFrameAndLayer) {
  Window w;
  w.draw(3, 4);
  const int64_t before = w.backend.presentedPixels;
  const int64_t fromLayers = w.backend.presentedFromLayers;
  w.expose();
  EXPECT_EQ(w.backend.presentedPixels - before, 40 * 30);
  EXPECT_EQ(w.backend.presentedFromLayers - fromLayers, kBoxAt.width() * kBoxAt.height());
  EXPECT_EQ(Overlap(w.backend.last.fromFrame, w.backend.last.fromFrame, true) +
                Overlap(w.backend.last.fromFrame, w.backend.last.fromLayers, false),
            0);
  EXPECT_EQ(Difference(w.shown(), paintedWhole(w.form)), "");
}

TEST(Layer, APaintBoxShowsWhatLiesBeneathUntilDrawnOnThenItsLayer) {
  RecordingBackend backend;
  Application app{backend};
  Form form{app, "F", {40, 30}};
  auto& skin = form.add<Image>("skin", Rect::fromSize(0, 0, 40, 30));
  skin.setPicture(Picture(Bitmap(40, 30, kSkin), PictureFormat::Bitmap));
  auto& box = form.add<PaintBox>("box", kBoxAt);
  auto& sprite = form.add<Image>("sprite", Rect::fromSize(0, 0, 4, 4));
  sprite.setPicture(Picture(Bitmap(4, 4, kSprite), PictureFormat::Bitmap));
  box.layered = true;
  form.show();
  const Bitmap& shown = backend.window(form.windowId())->frame;
  const auto at = [&](int x, int y) { return shown.pixel(kBoxAt.left + x, kBoxAt.top + y); };
  EXPECT_EQ(at(3, 4), kSkin);
  EXPECT_FALSE(form.showsFromLayer(box));

  box.canvas().SetPixel(3, 4, kInk);  // the rest of the box is its blank surface from now on
  form.update();
  EXPECT_TRUE(form.showsFromLayer(box));
  EXPECT_EQ(at(3, 4), kInk);
  EXPECT_EQ(at(0, 0), colors::white);
  EXPECT_EQ(Difference(shown, paintedWhole(form)), "");

  // A control over it: composed from its pixels, which stay.
  sprite.setBounds(Rect::fromSize(25, 15, 4, 4));
  box.canvas().SetPixel(1, 1, kInk);
  form.update();
  EXPECT_FALSE(form.showsFromLayer(box));
  EXPECT_EQ(at(3, 4), kInk);
  EXPECT_EQ(at(1, 1), kInk);
  EXPECT_EQ(shown.pixel(26, 16), kSprite);
  EXPECT_EQ(Difference(shown, paintedWhole(form)), "");

  // The display lost the window: until drawn on again the box shows what lies beneath.
  sprite.setBounds(Rect::fromSize(0, 0, 4, 4));
  Event expose;
  expose.type = Event::Type::Expose;
  expose.window = form.windowId();
  app.dispatch(expose);
  form.update();
  EXPECT_FALSE(form.showsFromLayer(box));
  EXPECT_EQ(at(3, 4), kSkin);
  box.canvas().SetPixel(2, 2, kInk);
  form.update();
  EXPECT_TRUE(form.showsFromLayer(box));
  EXPECT_EQ(at(2, 2), kInk);
  EXPECT_EQ(at(3, 4), colors::white);
  EXPECT_EQ(Difference(shown, paintedWhole(form)), "");
}

// A backend whose layers are its own kind: the box draws in the memory it was given.
class LayerMakingBackend : public HeadlessBackend {
 public:
  std::shared_ptr<Layer> createLayer(WindowId id, Size size) override {
    auto layer = HeadlessBackend::createLayer(id, size);
    made.push_back(layer);
    return layer;
  }
  std::vector<std::weak_ptr<Layer>> made;
};

TEST(Layer, ALayerLivesAsLongAsAPictureOfItsPixels) {
  LayerMakingBackend backend;
  Application app{backend};
  Picture kept;
  {
    Form form{app, "F", {40, 30}};
    auto& box = form.add<Image>("box", kBoxAt);
    box.layered = true;
    form.show();
    box.canvas().SetPixel(1, 2, kInk);
    ASSERT_EQ(backend.made.size(), 1u);
    EXPECT_EQ(&backend.made[0].lock()->pixels(), box.drawnPixels()) << "drawn in the layer";
    kept = box.picture();
  }
  ASSERT_FALSE(backend.made[0].expired()) << "the picture holds the layer";
  EXPECT_EQ(kept.bitmap().pixel(1, 2), kInk);
  kept = Picture();
  EXPECT_TRUE(backend.made[0].expired());
}

}  // namespace
}  // namespace tk
