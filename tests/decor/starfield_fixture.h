#pragma once
// A main window stand-in holding the 466 x 273 preview box, and a seeded credits screen.
#include <gtest/gtest.h>

#include "decor/starfield.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/image.h"

namespace artpack::testing_support {

constexpr int kW = 466, kH = 273;

inline tk::Color Grey(int g) { return tk::rgb(g, g, g); }

class StarfieldTest : public ::testing::Test {
 protected:
  StarfieldTest() {
    imgbox.center = true;
    imgbox.proportional = true;
    field.InitStarfield(random, 12345, kW, kH);
    form.show();  // a window is composed while it is shown
  }

  void Frames(int n) {
    for (int k = 0; k < n; ++k) field.DrawStarfieldFrame(imgbox);
  }

  // Puts every star at the centre, where it stays and draws nothing for 127 frames.
  void ParkAllStars() {
    for (int i = 1; i <= Starfield::kStarCount; ++i) field.star(i) = TStar{0, 0, 256, 0, 0, 0, 0};
  }

  bool InTextCell(int x, int y) const {
    for (const tk::Rect& r : field.LastTextCell)
      if (r.contains({x, y})) return true;
    return false;
  }

  // Pixels of the last frame that are not black and lie outside every text cell.
  int LitPixelsOutsideText() const {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (!InTextCell(x, y) && field.StarCanvas().pixel(x, y) != tk::colors::black) ++n;
    return n;
  }

  tk::HeadlessBackend backend;
  tk::Application app{backend};
  tk::Form form{app, "Form1", {800, 599}};
  tk::Image& imgbox = form.add<tk::Image>("imgbox", tk::Rect::fromSize(157, 200, kW, kH));
  tk::Random random;
  Starfield field;
};

}  // namespace artpack::testing_support
