#pragma once
// A window's pixels in memory the X server reads directly (MIT-SHM), uploaded without a round
// trip. SDL's own window surface waits for the server after every upload (XSync); at a
// hundred frames a second that wait costs the program and the server more than the drawing.
// Without the wait, the server may read a piece of the next frame early; every pixel a
// frame changes is uploaded with that frame, so what shows is right once each upload lands.
// Where the server shares pixmaps, the memory is one, and a frame is a single copy clipped
// to the changed rectangles; otherwise it goes up as a few pictures.
// The same memory serves a control's layer (SharedLayer): its pixels go up from where it drew
// them, to its place in the window.
#include <memory>
#include <vector>

#include "toolkit/bitmap.h"
#include "toolkit/layer.h"
#include "toolkit/sdl/x11_window.h"

namespace tk::x11 {

class SharedFrame {
 public:
  // Null where it cannot be had: no MIT-SHM (a display on another machine), a visual other
  // than 24-bit 0x00RRGGBB, or the server refusing the memory.
  static std::unique_ptr<SharedFrame> create(Handle window, Size size);
  ~SharedFrame();
  SharedFrame(const SharedFrame&) = delete;
  SharedFrame& operator=(const SharedFrame&) = delete;

  Size size() const { return size_; }
  // The pixels, rows without padding, as a view that draws into them.
  Bitmap& pixels() { return view_; }
  // Queues the rectangles (window coordinates; any number, overlapping or not) of these
  // pixels, placed with their top-left corner at `at` in the window, for the window; nothing
  // is sent before sendPendingOutput, and nothing waits for the server.
  void put(const std::vector<Rect>& rects, Point at = {});
  // The same for a window that shows each of these pixels as a scale x scale square: `rects`
  // and `at` in these pixels, enlarged by the server (RENDER, nearest neighbour) on the way.
  // False, sending nothing, where the server cannot (scalesOnServer).
  bool putScaled(const std::vector<Rect>& rects, int scale, Point at = {});
  // Whether putScaled can: the server shares our memory as a pixmap and has RENDER's
  // transforms and its nearest filter.
  bool scalesOnServer();
  // Lets go of everything the server holds for it, before the connection closes; the memory
  // stays readable and writable here until the object goes, and put() sends nothing.
  void forgetDisplay();

 private:
  struct Parts;
  explicit SharedFrame(std::unique_ptr<Parts> parts, Size size);
  std::unique_ptr<Parts> parts_;
  Size size_;
  Bitmap view_;
};

// A control's layer (Backend::createLayer) in memory of its own shared with the server, for
// one window: its rectangles go up from there.
class SharedLayer : public Layer {
 public:
  SharedLayer(std::unique_ptr<SharedFrame> shared, unsigned long window)
      : Layer(Bitmap::view(shared->pixels().data(), shared->size().w, shared->size().h)),
        shared_(std::move(shared)),
        window_(window) {}
  SharedFrame& shared() const { return *shared_; }
  unsigned long window() const { return window_; }

 private:
  std::unique_ptr<SharedFrame> shared_;
  unsigned long window_;
};

}  // namespace tk::x11
