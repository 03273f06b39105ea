#pragma once
// The whole number of device pixels a window shows each of its pixels with, on a display of
// many dots per inch, and the sums that go with it. Everything above the backends works in
// logical pixels; a backend multiplies what it gives the display and divides what it gets.
#include <string_view>

#include "toolkit/geometry.h"

namespace tk {

// What a backend knows when it picks the scale of its display. Null or empty where unknown.
struct ScaleSources {
  const char* artpackScale = nullptr;  // ARTPACK_SCALE: the user's choice, wins over all
  const char* gdkScale = nullptr;      // GDK_SCALE: the desktop's choice on X11
  std::string_view xResources;         // the X resource database (Xft.dpi)
  double systemDpi = 0;  // the display's dots per inch where the system says (Windows)
  int outputScale = 0;   // the compositor's scale of its outputs, the largest (Wayland)
};

// The largest scale taken: beyond it a window would not fit any display made.
constexpr int kMaxScale = 8;

// ARTPACK_SCALE when it is a whole number from 1 on; else GDK_SCALE likewise; else Xft.dpi,
// then the system's DPI, divided by 96 and rounded down; else the outputs' scale; else 1.
int chooseScale(const ScaleSources& sources);
// Dots per inch divided by 96, rounded down, 1 at least (96 -> 1, 144 -> 1, 192 -> 2).
int scaleOfDpi(double dpi);
// The value of Xft.dpi in an X resource database ("Xft.dpi:\t192\n..."), 0 when absent.
double xftDpi(std::string_view resources);

// Logical to device pixels and back. Division rounds towards minus infinity, so that a point
// left of or above a window stays outside it.
inline int floorDiv(int v, int scale) { return v >= 0 ? v / scale : -((-v + scale - 1) / scale); }
inline Point toDevice(Point p, int scale) { return {p.x * scale, p.y * scale}; }
inline Rect toDevice(const Rect& r, int scale) {
  return {r.left * scale, r.top * scale, r.right * scale, r.bottom * scale};
}
inline Point toLogical(Point p, int scale) { return {floorDiv(p.x, scale), floorDiv(p.y, scale)}; }
// The logical pixels that cover any part of a device rectangle.
inline Rect toLogicalCovering(const Rect& r, int scale) {
  return {floorDiv(r.left, scale), floorDiv(r.top, scale), floorDiv(r.right + scale - 1, scale),
          floorDiv(r.bottom + scale - 1, scale)};
}
// A display's device rectangle in logical pixels: its size rounded up, so that a window made
// to the logical bounds covers every device pixel of it.
inline Rect displayToLogical(const Rect& r, int scale) {
  const int left = floorDiv(r.left, scale), top = floorDiv(r.top, scale);
  return Rect::fromSize(left, top, (r.width() + scale - 1) / scale,
                        (r.height() + scale - 1) / scale);
}

}  // namespace tk
