#pragma once
// The real platform: SDL2 windows with a software frame, X11 window shapes and interactive
// moves, on Wayland our own buffers and input regions (wayland_*.cpp). No SDL, X11 or Wayland
// header leaks out of this folder.
#include <memory>

#include "toolkit/backend.h"

namespace tk {

class SdlBackend : public Backend {
 public:
  // Throws std::runtime_error when no X11 or Wayland display can be opened.
  SdlBackend();
  ~SdlBackend() override;

  int64_t nowMs() override;
  uint64_t clockSeed() override;
  bool waitEvent(Event& out, int64_t deadlineMs) override;
  bool timerSlackAllowed() const override { return true; }
  void setWatches(const std::vector<Watch>& watches) override;  // sdl_watches.cpp

  WindowId createWindow(Size clientSize) override;
  void destroyWindow(WindowId id) override;
  void setVisible(WindowId id, bool visible) override;
  void setBounds(WindowId id, const Rect& screenRect) override;
  Point windowPosition(WindowId id) override;
  void setShape(WindowId id, const std::vector<Rect>& shape) override;
  Bitmap* windowPixels(WindowId id, Size size, bool& fresh) override;
  bool windowCovered(WindowId id) override;
  int windowScale(WindowId id) override;  // sdl_scale.cpp
  // On X, in memory shared with the server where it has such (x11::SharedLayer).
  std::shared_ptr<Layer> createLayer(WindowId id, Size size) override;
  using Backend::present;
  void present(WindowId id, const Bitmap& frame, const std::vector<Rect>& dirty,
               const std::vector<LayerPart>& layers) override;

  void defineCursor(int slot, const Bitmap& image, Point hotSpot) override;
  void setCursor(WindowId id, int slot) override;

  void setTitle(const std::string& title) override;
  void setIcon(const Bitmap& icon) override;
  void minimize(WindowId id) override;
  void focus(WindowId id) override;
  void beginSystemMove(WindowId id) override;
  Rect displayBounds() override;
  Rect displayBoundsAt(Point p) override;
  void setFullScreen(WindowId id, bool on) override;
  GlyphSource& glyphs() override;  // sdl_glyphs.cpp

  // False where the display cannot cut a window to a shape (no SHAPE extension on X11, no
  // shared memory on Wayland, another video driver):
  // windows then stay plain rectangles and the caller paints the cut-away part itself.
  bool shapeSupported() const override;

  struct State;  // sdl_state.h

 private:
  std::unique_ptr<State> s_;
};

std::unique_ptr<Backend> makeSdlBackend();

}  // namespace tk
