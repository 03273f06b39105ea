// How the scale of a display is chosen, and the sums between logical and device pixels.
#include "toolkit/display_scale.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

// Each source is asked only when those ranked above it give no usable number, so a valid 1 settles
// the matter as firmly as a larger scale does: GDK_SCALE "1" beats an Xft.dpi of 192.
TEST(DisplayScale, IsChosenByTheFirstSourceThatSaysAWholeNumber) {
  struct Case {
    const char* what;
    // Filled by position: ARTPACK_SCALE, GDK_SCALE, the X resource text, the system's dpi, the
    // outputs' scale. A null string or a 0 in the last two means that source says nothing.
    ScaleSources sources;
    int scale;
  };
  // Worth scale 2 by itself, so a row that adds an override and expects 1 or 3 shows that the
  // override won. The dpi stands between other resources, so it has to be found by name.
  const char* hidpi = "Xcursor.size:\t24\nXft.dpi:\t192\nXft.antialias:\t1\n";
  // A dpi is divided by 96 and the fraction dropped: 144 gives 1.5 and so 1, 191.9 still gives 1,
  // and 72 is held at the minimum of 1.
  const Case cases[] = {
      {"nothing known", {}, 1},
      {"Xft.dpi 96", {nullptr, nullptr, "Xft.dpi:\t96\n"}, 1},
      {"Xft.dpi 144 rounds down", {nullptr, nullptr, "Xft.dpi: 144\n"}, 1},
      {"Xft.dpi 192", {nullptr, nullptr, hidpi}, 2},
      {"Xft.dpi 288", {nullptr, nullptr, "Xft.dpi:288"}, 3},
      {"Xft.dpi with a fraction", {nullptr, nullptr, "Xft.dpi:\t191.9\n"}, 1},
      {"Xft.dpi below 96", {nullptr, nullptr, "Xft.dpi:\t72\n"}, 1},
      {"another program's dpi is not ours", {nullptr, nullptr, "Emacs.dpi:\t192\n"}, 1},
      {"an unreadable Xft.dpi", {nullptr, nullptr, "Xft.dpi:\thigh\n"}, 1},
      {"the last Xft.dpi wins", {nullptr, nullptr, "Xft.dpi: 96\nXft.dpi: 192\n"}, 2},
      {"GDK_SCALE over Xft.dpi", {nullptr, "3", hidpi}, 3},
      {"GDK_SCALE 1 over Xft.dpi", {nullptr, "1", hidpi}, 1},
      {"ARTPACK_SCALE over both", {"1", "2", hidpi}, 1},
      {"ARTPACK_SCALE 4", {"4", nullptr, ""}, 4},
      {"ARTPACK_SCALE 0 is no choice", {"0", "2", ""}, 2},
      {"ARTPACK_SCALE negative is no choice", {"-2", nullptr, hidpi}, 2},
      {"ARTPACK_SCALE with a fraction is no choice", {"1.5", nullptr, ""}, 1},
      {"ARTPACK_SCALE with letters is no choice", {"2x", nullptr, ""}, 1},
      {"ARTPACK_SCALE empty is no choice", {"", "2", ""}, 2},
      {"ARTPACK_SCALE beyond the largest", {"50", nullptr, ""}, kMaxScale},
      {"the system's dpi, 192", {nullptr, nullptr, "", 192}, 2},
      {"the system's dpi, 120", {nullptr, nullptr, "", 120}, 1},
      {"Xft.dpi over the system's", {nullptr, nullptr, "Xft.dpi: 96\n", 288}, 1},
      {"the outputs' scale", {nullptr, nullptr, "", 0, 2}, 2},
      {"the outputs' scale 1", {nullptr, nullptr, "", 0, 1}, 1},
      {"no outputs' scale told", {nullptr, nullptr, "", 0, 0}, 1},
      {"the outputs' scale beyond the largest", {nullptr, nullptr, "", 0, 12}, kMaxScale},
      {"ARTPACK_SCALE over the outputs'", {"1", nullptr, "", 0, 3}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(chooseScale(c.sources), c.scale) << c.what;
}

// Plain integer division rounds toward zero: device x -1 at scale 2 would become 0, a point inside
// the window. Flooring gives -1.
TEST(DisplayScale, LogicalPointsFloorSoThatOutsideStaysOutside) {
  struct Case {
    Point device;
    int scale;
    Point logical;
  };
  const Case cases[] = {
      {{0, 0}, 2, {0, 0}},           {{1, 1}, 2, {0, 0}},   {{2, 3}, 2, {1, 1}},
      {{-1, -2}, 2, {-1, -1}},       {{-3, 5}, 2, {-2, 2}}, {{8, -7}, 3, {2, -3}},
      {{1599, 1197}, 2, {799, 598}},
  };
  for (const Case& c : cases) EXPECT_EQ(toLogical(c.device, c.scale), c.logical) << c.device;
}

// Left and top round down, right and bottom round up. At scale 2 the pixel {3, 5, 4, 6} becomes
// {1, 2, 2, 3}.
TEST(DisplayScale, TheLogicalPixelsCoveringARectangleTouchEachOfItsDevicePixels) {
  struct Case {
    Rect device;
    int scale;
    Rect logical;
  };
  const Case cases[] = {
      {{0, 0, 1600, 1198}, 2, {0, 0, 800, 599}},  // a whole window: exact
      {{3, 5, 4, 6}, 2, {1, 2, 2, 3}},            // one odd pixel
      {{3, 4, 9, 9}, 3, {1, 1, 3, 3}},
      {{-3, -1, 1, 1}, 2, {-2, -1, 1, 1}},  // left of and above the window
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toLogicalCovering(c.device, c.scale), c.logical) << c.device;
    // Scaled back up, {1, 2, 2, 3} is {2, 4, 4, 6}, which still holds the pixel {3, 5, 4, 6}.
    EXPECT_TRUE(toDevice(c.logical, c.scale).covers(c.device)) << c.device;
  }
}

// A size that does not divide evenly rounds up, or the last device row or column would stay
// uncovered: 769 rows at scale 2 need 385 logical ones, which reach 770.
TEST(DisplayScale, ADisplayInLogicalPixelsCoversAllOfIt) {
  struct Case {
    Rect device;
    int scale;
    Rect logical;
  };
  const Case cases[] = {
      {Rect::fromSize(0, 0, 3840, 2160), 2, Rect::fromSize(0, 0, 1920, 1080)},
      {Rect::fromSize(3840, 0, 2560, 1440), 2, Rect::fromSize(1920, 0, 1280, 720)},
      {Rect::fromSize(0, 0, 1366, 769), 2, Rect::fromSize(0, 0, 683, 385)},
      {Rect::fromSize(0, 0, 1366, 768), 3, Rect::fromSize(0, 0, 456, 256)},
      {Rect::fromSize(-1280, 0, 1280, 1024), 1, Rect::fromSize(-1280, 0, 1280, 1024)},
  };
  for (const Case& c : cases) {
    const Rect r = displayToLogical(c.device, c.scale);
    EXPECT_EQ(r, c.logical) << c.device;
    EXPECT_TRUE(toDevice(r, c.scale).covers(c.device)) << c.device;
  }
}

}  // namespace
}  // namespace tk
