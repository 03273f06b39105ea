#pragma once
// Pixels a control keeps as its own, made by the backend for one window
// (Backend::createLayer), so that the backend can show them as they are: the form then
// composes nothing there and hands the part to present() as coming from the layer. They
// belong to the control for as long as it holds the layer; what memory they live in (shared
// with the display server, or plain) is the backend's business alone.
// A layer may hold more pixels than its place in the window has: `scale` device pixels a side
// to each of the window's (a picture shown reduced on a display of many dots per inch). The
// backend shows it as it is in a window of that scale, and a layer of scale 1 enlarged.
#include <memory>
#include <utility>
#include <vector>

#include "toolkit/bitmap.h"

namespace tk {

class Layer {
 public:
  // Plain memory of its own, white.
  explicit Layer(Size size) : pixels_(size.w, size.h, colors::white) {}
  // These pixels, `scale` device pixels to each of its place's.
  Layer(Bitmap pixels, int scale) : pixels_(std::move(pixels)), scale_(scale) {}
  virtual ~Layer() = default;
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  // Rows without padding; never resized or replaced while the layer lives.
  Bitmap& pixels() { return pixels_; }
  const Bitmap& pixels() const { return pixels_; }
  Size size() const { return pixels_.size(); }
  int scale() const { return scale_; }

 protected:
  // For a backend's layer whose pixels lie in memory it made (`pixels` is a view of it).
  explicit Layer(Bitmap pixels) : pixels_(std::move(pixels)) {}

 private:
  Bitmap pixels_;
  int scale_ = 1;
};

// The part of a window that a present shows from a layer: the rectangles `rects` (window
// coordinates) show the layer's pixels with its top-left corner at `at` (window coordinates
// too, whatever the layer's scale).
struct LayerPart {
  const Layer* layer = nullptr;
  Point at;
  std::vector<Rect> rects;
};

}  // namespace tk
