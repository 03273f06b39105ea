#pragma once
// A top-level, borderless window holding controls. Controls paint back to front in the order
// they were added (windowed controls above all others); mouse events go to the front-most
// visible control under the pointer, and a press captures the mouse until every button is up.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/bitmap.h"
#include "toolkit/control.h"
#include "toolkit/dirty_region.h"
#include "toolkit/events.h"

namespace tk {

class Application;

class Form {
 public:
  Form(Application& app, std::string name, Size clientSize);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  template <class T, class... Args>
  T& add(std::string name, Rect bounds, Args&&... args) {
    auto control = std::make_unique<T>(*this, std::move(name), bounds, std::forward<Args>(args)...);
    T& ref = *control;
    controls_.push_back(std::move(control));
    layoutChanged();
    invalidate(ref.bounds());
    return ref;
  }
  Control* find(const std::string& name) const;
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  const std::string& name() const { return name_; }
  Application& app() const { return app_; }
  WindowId windowId() const { return window_; }

  Size clientSize() const { return size_; }
  int width() const { return size_.w; }
  int height() const { return size_.h; }
  void setClientSize(Size size);
  Point position() const;
  void setPosition(Point p);

  Color color = colors::black;  // background where no control paints
  bool keyPreview = false;
  bool centerOnFirstShow = true;
  int cursor = 0;
  // Maximised: covers the whole display that holds the main form, whenever shown.
  bool fullScreen = false;

  bool visible() const { return visible_; }
  void show();
  void hide();
  bool minimized() const { return minimized_; }
  bool shownOnce() const { return shownOnce_; }

  // The window's outline in client coordinates (empty: the whole rectangle).
  void setShape(std::vector<Rect> rects);
  const std::vector<Rect>& shape() const { return shape_; }

  void releaseCapture() {
    capture_ = nullptr;
    formCaptured_ = false;
  }
  // Forgets pressed buttons and capture: the release will never reach us (an error box took
  // the input in between).
  void cancelMouse() {
    releaseCapture();
    buttonsDown_ = 0;
  }
  // The window follows the pointer until the button is released (window system's move).
  void beginSystemMove();

  Control* focused() const { return focus_; }
  void setFocus(Control* control);

  // Handlers.
  std::function<void()> onShow, onHide, onClick;
  std::function<void(Key)> onKeyDown;
  std::function<void(char32_t)> onKeyPress;
  std::function<void(Point)> onMouseMove;
  std::function<void()> onMouseWheelUp, onMouseWheelDown;

  // Composition.
  void invalidate(const Rect& r);
  void invalidateAll() { invalidate(Rect::fromSize(0, 0, width(), height())); }
  // Composes the changed area into the frame and shows it.
  void update();
  // Paints the whole window anew at once: every control paints itself again, and what has no
  // painting of its own (a paint box) shows what lies beneath until it is drawn on again.
  void repaint();
  const Bitmap& frame() const { return pixels(); }
  // What update() would compose now.
  const DirtyRegion& dirtyRegion() const { return dirty_; }

  // --- for a control that draws straight into the frame (Image::drawsInFrame) ---
  // The frame's pixels under `c`, as a view, or an empty bitmap when `c` may not own that
  // part of the frame (mayDrawInFrame). While `c` owns it, the form paints nothing there
  // but `c`, and calls c.returnFramePixels() before that stops being so (a control moved
  // above it, the form hidden).
  Bitmap frameArea(Control& c);
  // Shown, inside the frame, with nothing painted above it: no control later in the paint
  // order over it, no outline painted over it.
  bool mayDrawInFrame(const Control& c) const;
  // Changes whenever the frame's pixels are replaced: every view of the old ones is dead.
  uint64_t frameGeneration() const { return frameGeneration_; }
  // The same, after asking the display whether it replaced them since (a shown form).
  uint64_t currentFrameGeneration();

  // --- used by Control: a control was shown, hidden, moved or resized ---
  void layoutChanged() { ++layoutVersion_; }

  // --- used by Application ---
  void handleEvent(const Event& e);
  Control* controlAt(Point p) const;
  void markMinimized(bool m) { minimized_ = m; }

 private:
  // The frame's pixels, made (or resized) when first needed: a window never shown costs none.
  Bitmap& pixels() const;
  // Has the controls that may no longer draw in the frame take their pixels back.
  void reclaimFrameAreas(bool all);
  Rect bounds() const { return {0, 0, size_.w, size_.h}; }
  void compose(Bitmap& frame, const Rect& area);
  // On a full-screen form at a scale above 1: tells the backend the controls' sharp pixels
  // (Control::sharpPixels) and where they show, when that changed.
  void updateSharpLayers();
  void paintOutsideShape(Bitmap& frame, const Rect& area);
  void setPointerCursor(int slot);
  void dispatchMouse(const Event& e);
  void dispatchKey(const Event& e);

  Application& app_;
  std::vector<Backend::SharpLayer> sharpLayers_;  // as last told to the backend
  std::string name_;
  WindowId window_;
  Size size_;
  mutable Bitmap frame_;               // unless the backend lends the window's own pixels
  mutable bool recomposeAll_ = false;  // the frame holds nothing composed yet
  // Which pixels the frame was last (while shown), to tell when they are replaced.
  mutable const Color* framePixels_ = nullptr;
  mutable Size framePixelsSize_;
  mutable uint64_t frameGeneration_ = 0;
  std::vector<Control*> drawingInFrame_;  // controls handed a frameArea since
  // Which controls may draw in the frame changes only with the layout: counted, so that a
  // pass with the layout as it was checked last needs no walk over all controls.
  uint64_t layoutVersion_ = 0;
  uint64_t layoutCheckedAt_ = UINT64_MAX;
  bool presentAll_ = false;  // the display lost the window's pixels: show all of the frame again
  DirtyRegion dirty_;
  std::vector<std::unique_ptr<Control>> controls_;
  // Visible controls back to front, and the ones under one piece: kept to spare allocations.
  std::vector<Control*> paintOrder_, composeScratch_;
  std::vector<Rect> areas_;  // the areas of the pass being composed
  std::vector<Rect> shape_;
  bool visible_ = false;
  bool shownOnce_ = false;
  bool minimized_ = false;
  Control* capture_ = nullptr;
  bool formCaptured_ = false;
  int buttonsDown_ = 0;
  Control* focus_ = nullptr;
  Point position_;
};

}  // namespace tk
