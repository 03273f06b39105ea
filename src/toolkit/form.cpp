#include "toolkit/form.h"

#include <algorithm>
#include <utility>

#include "toolkit/application.h"
#include "toolkit/backend.h"

namespace tk {
namespace {

int buttonBit(MouseButton b) { return 1 << static_cast<int>(b); }

}  // namespace

Form::Form(Application& app, std::string name, Size clientSize)
    : app_(app),
      name_(std::move(name)),
      size_{std::max(0, clientSize.w), std::max(0, clientSize.h)} {
  window_ = app_.backend().createWindow(clientSize);
  app_.addForm(this);
}

Form::~Form() {
  app_.removeForm(this);
  app_.backend().destroyWindow(window_);
}

Control* Form::find(const std::string& name) const {
  for (const auto& c : controls_)
    if (c->name() == name) return c.get();
  return nullptr;
}

void Form::setClientSize(Size size) {
  if (size == size_) return;
  size_ = size;
  layoutChanged();
  app_.backend().setBounds(window_, Rect::fromSize(position_.x, position_.y, size.w, size.h));
  invalidateAll();
}

Point Form::position() const { return app_.backend().windowPosition(window_); }

void Form::setPosition(Point p) {
  position_ = p;
  app_.backend().setBounds(window_, Rect::fromSize(p.x, p.y, width(), height()));
}

void Form::show() {
  Backend& be = app_.backend();
  const Rect display = fullScreen ? app_.mainDisplay() : be.displayBounds();
  layoutChanged();
  if (fullScreen) {
    size_ = {display.width(), display.height()};
    position_ = {display.left, display.top};
  } else if (!shownOnce_ && centerOnFirstShow) {
    position_ = {display.left + (display.width() - width()) / 2,
                 display.top + (display.height() - height()) / 2};
  } else {
    position_ = position();
  }
  be.setBounds(window_, Rect::fromSize(position_.x, position_.y, width(), height()));
  if (fullScreen) be.setFullScreen(window_, true);
  if (!visible_) {
    visible_ = true;
    shownOnce_ = true;
    if (!focus_)
      for (const auto& c : controls_)
        if (c->takesFocus() && c->visible()) {
          setFocus(c.get());
          break;
        }
    if (onShow) onShow();
  }
  invalidateAll();
  update();
  be.setVisible(window_, true);
  be.focus(window_);
  app_.formShown(this);
}

void Form::hide() {
  if (!visible_) return;
  visible_ = false;
  layoutChanged();
  capture_ = nullptr;
  formCaptured_ = false;
  buttonsDown_ = 0;
  app_.backend().setVisible(window_, false);
  // The focus moves on also when the hide handler raises an error.
  struct FocusOnExit {
    Form* form;
    ~FocusOnExit() { form->app_.formHidden(form); }
  } focusOnExit{this};
  if (onHide) onHide();
}

void Form::setShape(std::vector<Rect> rects) {
  shape_ = std::move(rects);
  layoutChanged();
  app_.backend().setShape(window_, shape_);
  invalidateAll();
}

void Form::beginSystemMove() {
  capture_ = nullptr;
  formCaptured_ = false;
  buttonsDown_ = 0;
  app_.backend().beginSystemMove(window_);
}

void Form::setFocus(Control* control) {
  if (control == focus_) return;
  if (focus_) focus_->focusChanged(false);
  focus_ = control;
  if (focus_) focus_->focusChanged(true);
}

Bitmap& Form::pixels() const {
  // A shown window's own pixels where the display lets us draw in them: nothing to copy on
  // present. New ones hold nothing composed yet.
  bool fresh = false;
  Bitmap* chosen = visible_ ? app_.backend().windowPixels(window_, size_, fresh) : nullptr;
  if (!chosen) {
    chosen = &frame_;
    if (frame_.size() != size_) {
      frame_.resize(size_.w, size_.h, color);
      fresh = true;
    }
  }
  if (fresh) recomposeAll_ = true;
  return *chosen;
}

bool Form::mayShowFromLayer(const Control& c) const {
  if (!visible_ || !c.visible() || !bounds().covers(c.bounds()) || c.bounds().empty()) return false;
  if (!shape_.empty() && !app_.backend().shapeSupported()) return false;  // paintOutsideShape
  // Painted later: the plain controls after it and every windowed one (after all plain ones).
  bool after = false;
  for (const auto& o : controls_) {
    if (o.get() == &c) {
      after = true;
      continue;
    }
    const bool later = c.windowed() ? after && o->windowed() : after || o->windowed();
    if (later && o->visible() && !o->bounds().intersect(c.bounds()).empty()) return false;
  }
  return true;
}

bool Form::showsFromLayer(const Control& c) const {
  return std::any_of(fromLayer_.begin(), fromLayer_.end(),
                     [&](const FromLayer& f) { return f.control == &c; });
}

void Form::chooseLayers() {
  std::vector<FromLayer>& offered = candidateScratch_;
  offered.clear();
  for (const auto& c : controls_)
    if (c->visible())
      if (const Layer* l = c->layer(); l && l->size() == c->bounds().size())
        offered.push_back({c.get(), l});
  // Unless the layout or the layers offered changed, the last choice stands.
  if (layersCheckedAt_ == layoutVersion_ && offered == layerCandidates_) return;
  layersCheckedAt_ = layoutVersion_;
  std::swap(layerCandidates_, offered);
  std::vector<FromLayer> chosen;
  for (const FromLayer& f : layerCandidates_)
    if (mayShowFromLayer(*f.control)) chosen.push_back(f);
  // What the frame holds under a control shown from its layer is stale: once composed again it
  // is composed in full; and a layer newly shown shows all of itself.
  const auto changed = [&](const std::vector<FromLayer>& from, const std::vector<FromLayer>& to) {
    for (const FromLayer& f : from)
      if (std::find(to.begin(), to.end(), f) == to.end()) invalidate(f.control->bounds());
  };
  changed(fromLayer_, chosen);
  changed(chosen, fromLayer_);
  fromLayer_ = std::move(chosen);
  layerParts_.resize(fromLayer_.size());
  for (size_t i = 0; i < fromLayer_.size(); ++i) {
    layerParts_[i].layer = fromLayer_[i].layer;
    layerParts_[i].at = {fromLayer_[i].control->left(), fromLayer_[i].control->top()};
  }
}

void Form::splitByLayers(const Rect& area, size_t from, std::vector<Rect>& frameRects) {
  // Controls shown from their layers never overlap: of two, the later would lie above.
  for (size_t i = from; i < fromLayer_.size(); ++i) {
    const Rect own = fromLayer_[i].control->bounds().intersect(area);
    if (own.empty()) continue;
    layerParts_[i].rects.push_back(own);
    for (const Rect& r : area.around(own))
      if (!r.empty()) splitByLayers(r, i + 1, frameRects);
    return;
  }
  frameRects.push_back(area);
}

void Form::invalidate(const Rect& r) { dirty_.add(r.intersect(bounds())); }

void Form::update() {
  // A hidden window is composed in full when it is shown, a covered one when it shows again
  // (what changed meanwhile stays marked).
  if (!visible_ || app_.backend().windowCovered(window_)) return;
  Bitmap& frame = pixels();
  if (recomposeAll_) {
    recomposeAll_ = false;
    invalidateAll();
  }
  chooseLayers();
  // The frame may have shrunk since the area was marked.
  dirty_.clipTo(bounds());
  if (dirty_.empty() && !presentAll_) return;
  std::vector<Rect>& areas = areas_;  // kept between passes: its memory is reused
  dirty_.takeRects(areas);
  const bool presentAll = std::exchange(presentAll_, false);
  // What the layers show is not composed; the rest is, in the frame.
  frameRects_.clear();
  layerParts_.resize(fromLayer_.size());  // the sharp layers' parts are found anew
  for (LayerPart& part : layerParts_) part.rects.clear();
  for (const Rect& area : areas) splitByLayers(area, 0, frameRects_);
  // Back to front: plain controls, then windowed ones; the same for every piece.
  // Only controls that reach into some area take part: with a hundred stars' areas, each
  // area then looks through a few controls rather than all of them.
  Rect reach;
  for (const Rect& area : frameRects_) reach = reach.empty() ? area : reach.unite(area);
  paintOrder_.clear();
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& c : controls_)
      if (c->visible() && c->windowed() == (pass == 1) && !c->bounds().intersect(reach).empty())
        paintOrder_.push_back(c.get());
  for (const Rect& area : frameRects_) compose(frame, area);
  if (presentAll) {
    // The display lost all of it: everything is shown again, from where it is kept.
    frameRects_.clear();
    for (LayerPart& part : layerParts_) part.rects.clear();
    splitByLayers(bounds(), 0, frameRects_);
  }
  if (fullScreen) showSharpLayers();
  app_.backend().present(window_, frame, frameRects_, layerParts_);
}

namespace {

// What of `rects` lies outside `cut`.
std::vector<Rect> without(const std::vector<Rect>& rects, const Rect& cut) {
  std::vector<Rect> out;
  for (const Rect& r : rects) appendOutside(r, cut, out);
  return out;
}

}  // namespace

void Form::showSharpLayers() {
  const int scale = app_.backend().windowScale(window_);
  if (scale <= 1) return;
  std::vector<Control*>& order = composeScratch_;  // back to front, as composed
  order.clear();
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& c : controls_)
      if (c->visible() && c->windowed() == (pass == 1)) order.push_back(c.get());
  for (size_t i = 0; i < order.size(); ++i) {
    Rect place;
    const Layer* layer = order[i]->sharpLayer(scale, place);
    if (!layer) continue;
    // Where it shows: not under any control above it (those parts stay the frame's).
    std::vector<Rect> shows = {place.intersect(order[i]->bounds()).intersect(bounds())};
    for (size_t j = i + 1; j < order.size(); ++j) shows = without(shows, order[j]->bounds());
    LayerPart part{layer, {place.left, place.top}, {}};
    for (const Rect& r : frameRects_)
      for (const Rect& s : shows)
        if (const Rect c = r.intersect(s); !c.empty()) part.rects.push_back(c);
    if (part.rects.empty()) continue;
    for (const Rect& s : shows) frameRects_ = without(frameRects_, s);
    layerParts_.push_back(std::move(part));
  }
}

void Form::repaint() {
  for (const auto& c : controls_) c->windowRepainted();
  invalidateAll();
  update();
}

void Form::compose(Bitmap& frame, const Rect& area) {
  std::vector<Control*>& order = composeScratch_;
  order.clear();
  for (Control* c : paintOrder_)
    if (!c->bounds().intersect(area).empty()) order.push_back(c);
  // Painting starts at the front-most control that covers the whole area with opaque
  // pixels; nothing beneath it would show.
  size_t first = order.size();
  while (first > 0 && !order[first - 1]->opaqueOver(area)) --first;
  if (first == 0) {
    for (int y = area.top; y < area.bottom; ++y)
      fillPixels(frame.row(y) + area.left, size_t(area.width()), color);
  } else {
    --first;
  }
  for (size_t i = first; i < order.size(); ++i)
    order[i]->paint(frame, order[i]->bounds().intersect(area));
  paintOutsideShape(frame, area);
}

void Form::paintOutsideShape(Bitmap& frame, const Rect& area) {
  // Where the display cannot cut the outline, what lies outside it is painted black.
  if (!shape_.empty() && !app_.backend().shapeSupported()) {
    for (int y = area.top; y < area.bottom; ++y) {
      std::vector<char> inside(area.width(), 0);
      for (const Rect& r : shape_) {
        if (y < r.top || y >= r.bottom) continue;
        for (int x = std::max(r.left, area.left); x < std::min(r.right, area.right); ++x)
          inside[x - area.left] = 1;
      }
      for (int x = area.left; x < area.right; ++x)
        if (!inside[x - area.left]) frame.setPixel(x, y, colors::black);
    }
  }
}

Control* Form::controlAt(Point p) const {
  for (int pass = 1; pass >= 0; --pass)
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      const Control* c = it->get();
      if (c->visible() && c->windowed() == (pass == 1) && c->bounds().contains(p)) return it->get();
    }
  return nullptr;
}

void Form::setPointerCursor(int slot) {
  // The pointer's image is one for all windows: another form may have changed it since this
  // one last set it, so no per-form memory of it here (the backend skips repeats).
  app_.backend().setCursor(window_, slot);
}

void Form::handleEvent(const Event& e) {
  switch (e.type) {
    case Event::Type::MouseMove:
    case Event::Type::MouseDown:
    case Event::Type::MouseUp:
    case Event::Type::Wheel:
      dispatchMouse(e);
      break;
    case Event::Type::KeyDown:
    case Event::Type::KeyChar:
      dispatchKey(e);
      break;
    case Event::Type::Expose:
      // The display lost what it showed; the frame still holds it (a fresh frame is composed
      // in full anyway), so it is shown again without composing it again, but for the controls
      // with no painting of their own: they show what lies beneath again.
      presentAll_ = true;
      for (const auto& c : controls_) c->windowRepainted();
      break;
    case Event::Type::Close:
      hide();  // a window other than the main form closes as Esc closes a viewer: it hides
      break;
    default:
      break;
  }
}

void Form::dispatchMouse(const Event& e) {
  const Point p = e.pos;
  auto local = [p](const Control* c) { return Point{p.x - c->left(), p.y - c->top()}; };
  Control* under = controlAt(p);
  switch (e.type) {
    case Event::Type::MouseMove: {
      Control* target = capture_ ? capture_ : formCaptured_ ? nullptr : under;
      const Control* shown = capture_ ? capture_ : under;
      setPointerCursor(shown && shown->cursor() != 0 ? shown->cursor() : cursor);
      if (target) target->mouseMove(local(target));
      else if (onMouseMove) onMouseMove(p);
      break;
    }
    case Event::Type::MouseDown: {
      if (buttonsDown_ == 0) {
        capture_ = under;
        formCaptured_ = under == nullptr;
      }
      buttonsDown_ |= buttonBit(e.button);
      if (capture_ && capture_->takesFocus()) setFocus(capture_);
      if (capture_) capture_->mouseDown(e.button, local(capture_));
      break;
    }
    case Event::Type::MouseUp: {
      if (!(buttonsDown_ & buttonBit(e.button))) {
        // Its press went elsewhere (another window, the desktop): the control that holds the
        // pointer, or else the one under it, still hears the release, but it is no click.
        if (Control* target = capture_ ? capture_ : under) target->mouseUp(e.button, local(target));
        break;
      }
      buttonsDown_ &= ~buttonBit(e.button);
      Control* target = capture_;
      const bool onForm = formCaptured_;
      if (buttonsDown_ == 0) releaseCapture();
      if (target) {
        if (e.button == MouseButton::Left && target->visible() && target->bounds().contains(p))
          target->click();
        target->mouseUp(e.button, local(target));
      } else if (onForm && e.button == MouseButton::Left && !under && onClick) {
        onClick();
      }
      break;
    }
    case Event::Type::Wheel: {
      if (under && under->wheel(e.wheel)) break;
      for (int n = e.wheel; n > 0; --n)
        if (onMouseWheelUp) onMouseWheelUp();
      for (int n = e.wheel; n < 0; ++n)
        if (onMouseWheelDown) onMouseWheelDown();
      break;
    }
    default:
      break;
  }
}

void Form::dispatchKey(const Event& e) {
  const bool formFirst = keyPreview || !focus_;
  if (e.type == Event::Type::KeyDown) {
    if (formFirst && onKeyDown) onKeyDown(e.key);
    if (focus_ && focus_->visible()) focus_->keyDown(e.key);
  } else {
    if (formFirst && onKeyPress) onKeyPress(e.ch);
    if (focus_ && focus_->visible()) focus_->keyChar(e.ch);
  }
}

}  // namespace tk
