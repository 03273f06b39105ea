// On a full-screen form at a scale above 1, a picture shown reduced is presented from a layer
// made again for the device pixels it covers, except where a control lies above it.
#include <gtest/gtest.h>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/image.h"

namespace tk {
namespace {

// A picture whose every pixel differs from its neighbours, so that scaling shows.
Bitmap pattern(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.setPixel(x, y, rgb((x * 7) & 255, (y * 5) & 255, (x ^ y) & 255));
  return b;
}

// Keeps the layer parts of the last present.
class RecordingBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::present;
  void present(WindowId id, const Bitmap& frame, const std::vector<Rect>& dirty,
               const std::vector<LayerPart>& layers) override {
    lastLayers = layers;
    HeadlessBackend::present(id, frame, dirty, layers);
  }
  std::vector<LayerPart> lastLayers;
};

int64_t area(const std::vector<Rect>& rects) {
  int64_t n = 0;
  for (const Rect& r : rects) n += int64_t(r.width()) * r.height();
  return n;
}

class SharpLayers : public testing::Test {
 protected:
  void SetUp() override {
    backend.scale = 2;
    viewer.fullScreen = true;
    box = &viewer.add<Image>("Image1", Rect::fromSize(0, 0, 1024, 768));
    box->proportional = true;
    box->center = true;
    arrow = &viewer.add<Image>("arrow", Rect::fromSize(500, 0, 24, 24));
    arrow->setPicture(Picture(pattern(24, 24), PictureFormat::Bitmap));
  }
  const std::vector<LayerPart>& layers() {
    app.updateForms();
    return backend.lastLayers;
  }
  RecordingBackend backend;
  Application app{backend};
  Form viewer{app, "viewer", {1024, 768}};
  Image* box = nullptr;
  Image* arrow = nullptr;
};

TEST_F(SharpLayers, AReducedPictureIsMadeForTheDevicePixelsItCovers) {
  const Picture big(pattern(3000, 1500), PictureFormat::Bitmap);
  box->setPicture(big);
  viewer.show();
  ASSERT_EQ(layers().size(), 1u);
  const LayerPart part = layers()[0];
  EXPECT_EQ(part.at, Point(0, 128));
  EXPECT_EQ(part.layer->scale(), 2);
  EXPECT_EQ(part.layer->pixels(), *big.pixelsAt({2048, 1024}));
  // All of it but the arrow above, which has no part in it; the frame's rectangles leave it out.
  for (const Rect& r : part.rects) EXPECT_TRUE(r.intersect(arrow->bounds()).empty()) << r;
  EXPECT_EQ(area(part.rects), 1024 * 512);  // the arrow lies above the picture's top edge
  // What the window shows there is the device picture's, a pixel of each square.
  const Bitmap& shown = backend.window(viewer.windowId())->frame;
  for (const Point p : {Point(0, 128), Point(37, 200), Point(1023, 639)})
    EXPECT_EQ(shown.pixel(p.x, p.y), part.layer->pixels().pixel((p.x - 0) * 2, (p.y - 128) * 2))
        << p.x << "," << p.y;
  // A later pass shows only what changed: nothing of the picture.
  arrow->invalidate();
  EXPECT_TRUE(layers().empty());
}

TEST_F(SharpLayers, OnlyAReducedPictureOnAScaledFullScreenFormHasOne) {
  struct Case {
    const char* what;
    Size picture;
    int scale;
    bool fullScreen;
    bool arrowOverPicture;
    size_t layers;
    int64_t visibleArea;
  };
  const Case cases[] = {
      {"reduced, scale 2", {3000, 3000}, 2, true, false, 1, 768 * 768},
      {"reduced, the arrow above it cut out", {3000, 3000}, 2, true, true, 1, 768 * 768 - 24 * 24},
      {"reduced, scale 3", {3000, 1500}, 3, true, false, 1, 1024 * 512},
      {"at its own size: enlarged is all it holds", {600, 400}, 2, true, false, 0, 0},
      {"scale 1", {3000, 3000}, 1, true, false, 0, 0},
      {"not full-screen", {3000, 3000}, 2, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    backend.scale = c.scale;
    viewer.hide();
    viewer.fullScreen = c.fullScreen;
    arrow->setBounds(c.arrowOverPicture ? Rect::fromSize(500, 300, 24, 24)
                                        : Rect::fromSize(0, 0, 24, 24));
    box->setPicture(Picture(pattern(c.picture.w, c.picture.h), PictureFormat::Bitmap));
    viewer.show();
    const auto& got = layers();
    ASSERT_EQ(got.size(), c.layers) << c.what;
    if (got.empty()) continue;
    EXPECT_EQ(area(got[0].rects), c.visibleArea) << c.what;
    EXPECT_EQ(got[0].layer->scale(), c.scale) << c.what;
    EXPECT_EQ(got[0].layer->size(),
              Size(box->pictureRect().width() * c.scale, box->pictureRect().height() * c.scale))
        << c.what;
  }
}

}  // namespace
}  // namespace tk
