// On a full-screen form at a scale above 1, a picture shown reduced is handed to the backend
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
  const std::vector<Backend::SharpLayer>& layers() {
    app.updateForms();
    return backend.window(viewer.windowId())->sharp;
  }
  HeadlessBackend backend;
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
  const Backend::SharpLayer& layer = layers()[0];
  EXPECT_EQ(layer.rect, Rect::fromSize(0, 128, 1024, 512));
  EXPECT_EQ(layer.pixels->size(), Size(2048, 1024));
  EXPECT_EQ(*layer.pixels, *big.pixelsAt({2048, 1024}));
  // All of it but the arrow above, which has no part in it.
  int64_t area = 0;
  for (const Rect& r : layer.visible) {
    EXPECT_TRUE(r.intersect(arrow->bounds()).empty()) << r;
    area += int64_t(r.width()) * r.height();
  }
  EXPECT_EQ(area, 1024 * 512);  // the arrow lies above the picture's top edge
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
    int64_t area = 0;
    for (const Rect& r : got[0].visible) area += int64_t(r.width()) * r.height();
    EXPECT_EQ(area, c.visibleArea) << c.what;
    EXPECT_EQ(got[0].pixels->size(), Size(got[0].rect.width() * c.scale, got[0].rect.height() * c.scale))
        << c.what;
  }
}

TEST_F(SharpLayers, AHiddenFormLetsGoOfItsPixels) {
  box->setPicture(Picture(pattern(3000, 3000), PictureFormat::Bitmap));
  viewer.show();
  ASSERT_EQ(layers().size(), 1u);
  viewer.hide();
  EXPECT_TRUE(backend.window(viewer.windowId())->sharp.empty());
}

}  // namespace
}  // namespace tk
