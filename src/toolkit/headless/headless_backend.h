#pragma once
// The backend for tests and the scripted runner: a virtual clock that only moves when told,
// windows that are frames in memory, and input that the caller posts in screen coordinates.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "toolkit/backend.h"

namespace tk {

class Application;

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(Size screen = {1024, 768}) : screen_(screen) {}

  struct Window {
    Rect bounds;  // screen coordinates
    bool visible = false;
    bool minimized = false;
    std::vector<Rect> shape;
    Bitmap frame;  // what the window shows: the frames and layers presented
    int cursor = 0;
    uint64_t shownOrder = 0;  // later shown is in front
    bool fullScreen = false;
  };

  // --- Backend ---
  int64_t nowMs() override { return now_; }
  // The program seeds its random generator "from the clock": here the virtual clock plus a
  // base that a test or the runner may set, so runs repeat and can still be varied.
  uint64_t clockSeed() override { return seedBase + static_cast<uint64_t>(now_); }
  uint64_t seedBase = 0;
  // Posted events first; then a watched descriptor that is ready now (the virtual clock
  // never waits for one).
  bool waitEvent(Event& out, int64_t deadlineMs) override;
  void setWatches(const std::vector<Watch>& watches) override { watches_ = watches; }
  WindowId createWindow(Size clientSize) override;
  void destroyWindow(WindowId id) override { windows_.erase(id); }
  void setVisible(WindowId id, bool visible) override;
  void setBounds(WindowId id, const Rect& screenRect) override;
  Point windowPosition(WindowId id) override;
  void setShape(WindowId id, const std::vector<Rect>& shape) override {
    windows_[id].shape = shape;
  }
  // The frames stay in logical pixels whatever the scale: a layer at the window's scale
  // (Control::sharpLayer) shows the top-left pixel of each square.
  int scale = 1;
  int windowScale(WindowId) override { return scale; }
  // Layers are plain memory (Backend's own), as on a display without shared memory: what a
  // window shows is built from its frame and its layers alike.
  using Backend::present;
  void present(WindowId id, const Bitmap& frame, const std::vector<Rect>& dirty,
               const std::vector<LayerPart>& layers) override;
  // Pixels presented so far, over all windows (what the display would have uploaded), and of
  // those the ones shown from layers.
  int64_t presentedPixels = 0;
  int64_t presentedFromLayers = 0;
  void defineCursor(int slot, const Bitmap& image, Point hotSpot) override {
    cursorSlots_[slot] = hotSpot;
  }
  // One pointer image for all windows, as on the desktop; each window keeps what it asked last.
  void setCursor(WindowId id, int slot) override { windows_[id].cursor = shownCursor_ = slot; }
  void setTitle(const std::string& title) override { title_ = title; }
  void setIcon(const Bitmap& icon) override { iconSize_ = icon.size(); }
  void minimize(WindowId id) override { windows_[id].minimized = true; }
  void focus(WindowId id) override { focused_ = id; }
  void beginSystemMove(WindowId id) override;
  Rect displayBounds() override { return {0, 0, screen_.w, screen_.h}; }
  Rect displayBoundsAt(Point p) override;
  void setFullScreen(WindowId id, bool on) override { windows_[id].fullScreen = on; }
  // A further display beside the first (tests of more than one monitor).
  void addDisplay(const Rect& r) { moreDisplays_.push_back(r); }
  // The same embedded fonts as on screen, so frames match the real window's.
  GlyphSource& glyphs() override;

  // --- driving it ---
  // Moves the clock to `ms` (never back) and tells the listeners (the audio output).
  void setNow(int64_t ms);
  std::vector<std::function<void(int64_t)>> clockListeners;
  // Posts pointer input at a screen position: it goes to the front-most visible window whose
  // outline holds the point, or to the window that holds the pressed button.
  void postMouse(Event::Type type, Point screen, MouseButton button = MouseButton::Left,
                 int wheel = 0);
  // Keys go to the focused window.
  void postKey(Key key);
  void postChar(char32_t ch);
  void postEvent(const Event& e) { queue_.push_back(e); }
  // Restores a minimised window (as the task bar would).
  void restore(WindowId id);

  const Window* window(WindowId id) const;
  const std::map<WindowId, Window>& windows() const { return windows_; }
  WindowId focused() const { return focused_; }
  const std::string& title() const { return title_; }
  Size iconSize() const { return iconSize_; }
  const std::map<int, Point>& cursorSlots() const { return cursorSlots_; }
  int shownCursor() const { return shownCursor_; }
  bool moving() const { return moving_ != 0; }
  Point pointer() const { return pointer_; }
  // The window under a screen point, 0 for none (the desktop).
  WindowId windowAt(Point screen) const;

 private:
  Size screen_;
  std::vector<Rect> moreDisplays_;
  int64_t now_ = 0;
  std::deque<Event> queue_;
  std::vector<Watch> watches_;
  size_t nextWatch_ = 0;  // where the search for a ready descriptor starts, taking turns
  bool readyWatch(Event& out);
  std::map<WindowId, Window> windows_;
  WindowId nextId_ = 1;
  uint64_t showCounter_ = 0;
  WindowId focused_ = 0;
  std::string title_;
  Size iconSize_;
  std::map<int, Point> cursorSlots_;
  int shownCursor_ = 0;
  Point pointer_;
  WindowId grab_ = 0;  // window holding the pressed buttons
  int buttons_ = 0;
  WindowId moving_ = 0;
  Point moveStartPointer_, moveStartWindow_;
};

// Advances the virtual clock by `ms`, running every timer tick that falls due on the way at
// its own time, and composing the forms after each.
void advanceClock(Application& app, HeadlessBackend& backend, int64_t ms);

}  // namespace tk
