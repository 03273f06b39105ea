#pragma once
// The one seam between the toolkit and the platform: windows and their frames, input, cursors,
// window shape, text, clock and waiting. The SDL backend runs the real program; the headless
// backend runs it in tests with a virtual clock. Nothing above this seam knows which one runs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/bitmap.h"
#include "toolkit/events.h"
#include "toolkit/glyph_source.h"
#include "toolkit/layer.h"

namespace tk {

class Backend {
 public:
  virtual ~Backend() = default;

  // Milliseconds since an arbitrary start; never goes back.
  virtual int64_t nowMs() = 0;
  // A value to seed the random generator "from the clock": the wall clock on a real
  // platform, the virtual clock in tests (so runs repeat).
  virtual uint64_t clockSeed() { return static_cast<uint64_t>(nowMs()); }
  // Waits for the next event until the clock reaches `deadlineMs`; false when none came.
  virtual bool waitEvent(Event& out, int64_t deadlineMs) = 0;
  // Whether a timer may fire a little early, with others that fire anyway, rather than wake
  // the program once more (see Application::fireDueTimers). A real clock allows it; the
  // virtual one keeps every tick where it falls, so runs repeat exactly.
  virtual bool timerSlackAllowed() const { return false; }

  // A file descriptor of an outside source (the desktop's bus) the loop waits on as well, so
  // that its messages are served on the GUI thread without polling: waitEvent returns an
  // Event::Type::Ready naming it when it can be read, or written while `writable` is set.
  struct Watch {
    int fd = -1;
    bool writable = false;
  };
  // The watched descriptors from now on (replaces the list given before).
  virtual void setWatches(const std::vector<Watch>& watches) = 0;

  // Windows are created hidden and borderless, with the given client size.
  virtual WindowId createWindow(Size clientSize) = 0;
  virtual void destroyWindow(WindowId id) = 0;
  virtual void setVisible(WindowId id, bool visible) = 0;
  // Position (screen coordinates of the client area's top-left corner) and client size.
  virtual void setBounds(WindowId id, const Rect& screenRect) = 0;
  virtual Point windowPosition(WindowId id) = 0;
  // The window's outline as rectangles in client coordinates; drawing and input are clipped
  // to it. An empty list means the whole rectangle.
  virtual void setShape(WindowId id, const std::vector<Rect>& shape) = 0;
  // False where the display cannot shape windows: the toolkit then paints the cut-away area
  // black itself.
  virtual bool shapeSupported() const { return true; }
  // Pixels of the window itself that its frame can be composed in, so that present() has
  // nothing to copy; null where there are none (the frame is then the form's own). They stay
  // valid until the next call for the window; `fresh` is set when they no longer hold what
  // was composed in them before (new, or the window was resized).
  virtual Bitmap* windowPixels(WindowId id, Size size, bool& fresh) {
    (void)id, (void)size, (void)fresh;
    return nullptr;
  }
  // True while nothing of the window shows (another window lies over all of it): its frame
  // need not be composed. When it shows again the backend sends an Expose.
  virtual bool windowCovered(WindowId id) {
    (void)id;
    return false;
  }
  // Device pixels per pixel of the window: 1 but on a display of many dots per inch, where
  // present() shows each pixel of the frame as a square of that many device pixels a side.
  virtual int windowScale(WindowId id) {
    (void)id;
    return 1;
  }
  // Pixels for a control of the window that the backend can show as they are (see layer.h):
  // memory shared with the display server where it has such, plain memory otherwise. Held by
  // the control (and whatever picture shares its pixels); it may outlive the window.
  virtual std::shared_ptr<Layer> createLayer(WindowId id, Size size) {
    (void)id;
    return std::make_shared<Layer>(size);
  }
  // Shows the parts `dirty` (client coordinates) of the window's composed frame, and the parts
  // `layers` from the layers' own pixels. No two of these rectangles overlap the parts of
  // `layers`: what a layer shows was not composed in the frame.
  virtual void present(WindowId id, const Bitmap& frame, const std::vector<Rect>& dirty,
                       const std::vector<LayerPart>& layers) = 0;
  void present(WindowId id, const Bitmap& frame, const std::vector<Rect>& dirty) {
    present(id, frame, dirty, {});
  }
  void present(WindowId id, const Bitmap& frame, const Rect& dirty) {
    present(id, frame, std::vector<Rect>{dirty}, {});
  }

  // Cursor slots: 0 is the system arrow; the program defines its own from 1 on.
  virtual void defineCursor(int slot, const Bitmap& image, Point hotSpot) = 0;
  virtual void setCursor(WindowId id, int slot) = 0;

  virtual void setTitle(const std::string& title) = 0;
  virtual void setIcon(const Bitmap& icon) = 0;
  virtual void minimize(WindowId id) = 0;
  // Gives the keyboard focus to the window (after a full-screen window hides).
  virtual void focus(WindowId id) = 0;
  // Hands the window to the window system's interactive move: it follows the pointer until
  // the button that is down now is released.
  virtual void beginSystemMove(WindowId id) = 0;
  // The primary display, in screen coordinates.
  virtual Rect displayBounds() = 0;
  // The display holding the screen point `p` (the nearest one when none does).
  virtual Rect displayBoundsAt(Point p) {
    (void)p;
    return displayBounds();
  }
  // Marks a window that covers a whole display: a window manager then keeps panels and docks
  // off it. Call before showing it.
  virtual void setFullScreen(WindowId id, bool on) {
    (void)id;
    (void)on;
  }

  // The glyphs of drawn text (lives as long as the program).
  virtual GlyphSource& glyphs() = 0;
};

}  // namespace tk
