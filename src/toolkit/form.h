#pragma once
// A top-level, borderless window holding controls. Controls paint back to front in the order
// they were added (windowed controls above all others); mouse events go to the front-most
// visible control under the pointer, and a press captures the mouse until every button is up.
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
  // The composed frame. The part of a control shown from its layer (showsFromLayer) is not
  // composed here: what the window shows is the backend's (HeadlessBackend::Window::frame).
  const Bitmap& frame() const { return pixels(); }
  // What update() would compose now.
  const DirtyRegion& dirtyRegion() const { return dirty_; }

  // Whether the last update showed `c` from its layer (Control::layer) rather than composing
  // it: the rules of mayShowFromLayer held.
  bool showsFromLayer(const Control& c) const;
  // Shown, inside the frame, with nothing painted above it: no control later in the paint
  // order over it, no outline painted over it.
  bool mayShowFromLayer(const Control& c) const;

  // --- used by Control: a control was shown, hidden, moved or resized ---
  void layoutChanged() { ++layoutVersion_; }

  // --- used by Application ---
  void handleEvent(const Event& e);
  Control* controlAt(Point p) const;
  void markMinimized(bool m) { minimized_ = m; }

 private:
  // The frame's pixels, made (or resized) when first needed: a window never shown costs none.
  Bitmap& pixels() const;
  // The controls shown from their layers in this pass; a control that starts or stops being
  // shown so is composed or presented anew in all of its bounds.
  void chooseLayers();
  // Adds the parts of `area` that the layers after `from` show to their LayerPart, the rest to
  // `frameRects`.
  void splitByLayers(const Rect& area, size_t from, std::vector<Rect>& frameRects);
  Rect bounds() const { return {0, 0, size_.w, size_.h}; }
  void compose(Bitmap& frame, const Rect& area);
  // On a full-screen form at a scale above 1: the parts of frameRects_ that the controls'
  // sharp layers (Control::sharpLayer) show, where no control lies above them, go to
  // layerParts_ instead. The frame under them is composed all the same.
  void showSharpLayers();
  void paintOutsideShape(Bitmap& frame, const Rect& area);
  void setPointerCursor(int slot);
  void dispatchMouse(const Event& e);
  void dispatchKey(const Event& e);

  Application& app_;
  std::string name_;
  WindowId window_;
  Size size_;
  mutable Bitmap frame_;               // unless the backend lends the window's own pixels
  mutable bool recomposeAll_ = false;  // the frame holds nothing composed yet
  struct FromLayer {
    const Control* control;
    const Layer* layer;
    bool operator==(const FromLayer&) const = default;
  };
  std::vector<FromLayer> fromLayer_;         // shown from their layers, in paint order
  std::vector<FromLayer> layerCandidates_;   // the controls that offered a layer, last pass
  std::vector<FromLayer> candidateScratch_;  // this pass's, kept to spare allocations
  std::vector<LayerPart> layerParts_;        // what the layers show in this pass
  std::vector<Rect> frameRects_;             // what the frame shows in this pass
  // Which controls may be shown from their layers changes only with the layout: counted, so
  // that a pass with the layout as it was checked last needs no walk over all controls.
  uint64_t layoutVersion_ = 0;
  uint64_t layersCheckedAt_ = UINT64_MAX;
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
