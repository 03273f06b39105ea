/*
 * Simulates a window system in memory. Posted input is routed to a window, turned into client
 * coordinates and queued until waitEvent hands it out; present copies composed pixels into the
 * target window's own frame, where they can be inspected. Focus, the mouse grab, the pressed
 * buttons and a running window move are shared state that decides where the next input goes. Time
 * stands still until setNow or advanceClock moves it, so timers fire in a repeatable order.
 */
#include "toolkit/headless/headless_backend.h"

#include <algorithm>

#include "toolkit/application.h"
#include "toolkit/displays.h"
#include "toolkit/fonts/ttf_glyphs.h"
#include "toolkit/os/descriptors.h"

namespace tk {

GlyphSource& HeadlessBackend::glyphs() { return fonts::embeddedGlyphs(); }

// Returns at once whatever the deadline: false means that nothing is queued and no watched
// descriptor is ready.
bool HeadlessBackend::waitEvent(Event& out, int64_t deadlineMs) {
  if (queue_.empty()) {
    // Waiting on a virtual clock: time passes only when the driver says so.
    return readyWatch(out);
  }
  out = queue_.front();
  queue_.pop_front();
  return true;
}

bool HeadlessBackend::readyWatch(Event& out) {
  if (watches_.empty()) return false;
  std::vector<os::DescriptorWanted> wanted;
  wanted.reserve(watches_.size());
  for (const Watch& w : watches_) wanted.push_back({w.fd, w.writable});
  const std::vector<bool> ready = os::readyNow(wanted);
  if (ready.empty()) return false;
  for (size_t n = 0; n < ready.size(); ++n) {
    // Starting after the last one served keeps a busy descriptor from starving the rest. With
    // three always ready, calls return indexes 0, 1, 2, and then (3 + 0) % 3 = 0 again. The modulo
    // also keeps the index valid after the watch list has shrunk.
    const size_t i = (nextWatch_ + n) % ready.size();
    if (!ready[i]) continue;
    nextWatch_ = i + 1;
    out = Event{};
    out.type = Event::Type::Ready;
    out.fd = wanted[i].fd;
    return true;
  }
  return false;
}

Rect HeadlessBackend::displayBoundsAt(Point p) {
  std::vector<Rect> all{displayBounds()};
  all.insert(all.end(), moreDisplays_.begin(), moreDisplays_.end());
  return displayHolding(all, p);
}

WindowId HeadlessBackend::createWindow(Size clientSize) {
  // Ids start at 1, which leaves 0 free to mean no window in focused_, grab_ and moving_.
  const WindowId id = nextId_++;
  Window& w = windows_[id];
  w.bounds = Rect::fromSize(0, 0, clientSize.w, clientSize.h);
  w.frame = Bitmap(clientSize.w, clientSize.h, colors::black);
  return id;
}

void HeadlessBackend::setVisible(WindowId id, bool visible) {
  Window& w = windows_[id];
  // Only a change from hidden to visible brings a window to the front; showing a visible one again
  // keeps its place.
  if (visible && !w.visible) w.shownOrder = ++showCounter_;
  w.visible = visible;
  if (!visible) {
    w.minimized = false;
    if (focused_ == id) focused_ = 0;
    // A hidden window must not keep the grab, or later pointer input would still go to it.
    if (grab_ == id) grab_ = 0, buttons_ = 0;
  }
}

void HeadlessBackend::setBounds(WindowId id, const Rect& r) {
  Window& w = windows_[id];
  w.bounds = r;
  // A mere move keeps the pixels already shown.
  if (w.frame.size() != r.size()) w.frame.resize(r.width(), r.height(), colors::black);
}

Point HeadlessBackend::windowPosition(WindowId id) {
  const Rect& b = windows_[id].bounds;
  return {b.left, b.top};
}

namespace {

// Copies the part `r` (window coordinates) of `from`, whose top-left corner lies at `at`,
// into the window's pixels; returns the pixels copied.
int64_t copyShown(Bitmap& window, const Bitmap& from, Point at, const Rect& r) {
  // Clipped to both bitmaps, so the row pointers below stay inside them. A 10 x 10 source at (5,
  // 5) in a 12 x 12 window yields at most columns and rows 5 to 11.
  const Rect c = r.intersect(window.bounds()).intersect(from.bounds().offset(at.x, at.y));
  if (c.empty()) return 0;
  for (int y = c.top; y < c.bottom; ++y) {
    const Color* s = from.row(y - at.y) + (c.left - at.x);
    std::copy(s, s + c.width(), window.row(y) + c.left);
  }
  return int64_t(c.width()) * c.height();
}

// The same from a layer of a scale above 1: the top-left pixel of each square.
int64_t sampleShown(Bitmap& window, const Layer& from, Point at, const Rect& r) {
  // Each window pixel stands for k x k layer pixels. With k = 2 and the layer at (10, 4), window
  // pixel (13, 5) reads layer column 6, row 2.
  const int k = from.scale();
  const Rect place = Rect::fromSize(at.x, at.y, from.size().w / k, from.size().h / k);
  const Rect c = r.intersect(window.bounds()).intersect(place);
  if (c.empty()) return 0;
  for (int y = c.top; y < c.bottom; ++y)
    for (int x = c.left; x < c.right; ++x)
      window.row(y)[x] = from.pixels().row((y - at.y) * k)[(x - at.x) * k];
  return int64_t(c.width()) * c.height();
}

}  // namespace

void HeadlessBackend::present(WindowId id, const Bitmap& frame, const std::vector<Rect>& dirty,
                              const std::vector<LayerPart>& layers) {
  Window& w = windows_[id];
  if (w.frame.size() != frame.size()) w.frame.resize(frame.width(), frame.height(), colors::black);
  for (const Rect& d : dirty) presentedPixels += copyShown(w.frame, frame, {0, 0}, d);
  // Layers come after the frame, so they win wherever both cover a pixel.
  for (const LayerPart& part : layers)
    for (const Rect& r : part.rects) {
      const int64_t n = part.layer->scale() == 1
                            ? copyShown(w.frame, part.layer->pixels(), part.at, r)
                            : sampleShown(w.frame, *part.layer, part.at, r);
      presentedPixels += n;
      presentedFromLayers += n;
    }
}

void HeadlessBackend::beginSystemMove(WindowId id) {
  moving_ = id;
  moveStartPointer_ = pointer_;
  moveStartWindow_ = windowPosition(id);
}

void HeadlessBackend::setNow(int64_t ms) {
  // Listeners hear only of real progress, never of a repeated or earlier time.
  if (ms <= now_) return;
  now_ = ms;
  for (auto& listener : clockListeners) listener(now_);
}

void HeadlessBackend::restore(WindowId id) {
  windows_[id].minimized = false;
  Event e;
  e.type = Event::Type::Expose;
  e.window = id;
  queue_.push_back(e);
}

const HeadlessBackend::Window* HeadlessBackend::window(WindowId id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second;
}

WindowId HeadlessBackend::windowAt(Point p) const {
  WindowId best = 0;
  uint64_t order = 0;
  for (const auto& [id, w] : windows_) {
    // Among the windows that hold the point, the one with the highest shownOrder wins. A window
    // rejected by its shape leaves order untouched, so it cannot hide those behind it.
    if (!w.visible || w.minimized || !w.bounds.contains(p) || w.shownOrder < order) continue;
    const Point local{p.x - w.bounds.left, p.y - w.bounds.top};
    // Outside the window's outline the pointer reaches whatever lies behind.
    if (!w.shape.empty() && std::none_of(w.shape.begin(), w.shape.end(),
                                         [&](const Rect& r) { return r.contains(local); }))
      continue;
    best = id;
    order = w.shownOrder;
  }
  return best;
}

void HeadlessBackend::postMouse(Event::Type type, Point screen, MouseButton button, int wheel) {
  pointer_ = screen;
  if (moving_) {
    // The window system owns the pointer during a move: the window follows it, and the
    // program sees nothing until the button is up.
    if (type == Event::Type::MouseMove) {
      const Rect b = windows_[moving_].bounds;
      // Measured from where the move began, not from the last step: a window at (100, 50) grabbed
      // at (120, 60) and dragged to (150, 65) lands at (130, 55).
      windows_[moving_].bounds = Rect::fromSize(moveStartWindow_.x + screen.x - moveStartPointer_.x,
                                                moveStartWindow_.y + screen.y - moveStartPointer_.y,
                                                b.width(), b.height());
    } else if (type == Event::Type::MouseUp) {
      moving_ = 0;
      grab_ = 0;
      buttons_ = 0;
    }
    return;
  }
  const int bit = 1 << static_cast<int>(button);
  // Chosen before the release below clears the grab, so the window that got the press also gets
  // its final release, even when the pointer has left it. Coordinates may then lie outside its
  // bounds.
  WindowId target = grab_ ? grab_ : windowAt(screen);
  if (type == Event::Type::MouseDown) {
    if (!grab_) grab_ = target;
    buttons_ |= bit;
    if (target) focused_ = target;
  } else if (type == Event::Type::MouseUp) {
    buttons_ &= ~bit;
    if (buttons_ == 0) grab_ = 0;
  }
  if (!target) return;
  const Rect& b = windows_[target].bounds;
  Event e;
  e.type = type;
  e.window = target;
  e.pos = {screen.x - b.left, screen.y - b.top};
  e.button = button;
  e.wheel = wheel;
  queue_.push_back(e);
}

void HeadlessBackend::postKey(Key key) {
  if (!focused_) return;
  Event e;
  e.type = Event::Type::KeyDown;
  e.window = focused_;
  e.key = key;
  queue_.push_back(e);
  // These two keys also produce a character, queued after the key press itself.
  if (key == Key::Escape) postChar(27);
  if (key == Key::Return) postChar(13);
}

void HeadlessBackend::postChar(char32_t ch) {
  if (!focused_) return;
  Event e;
  e.type = Event::Type::KeyChar;
  e.window = focused_;
  e.ch = ch;
  queue_.push_back(e);
}

// Steps from one due timer to the next instead of jumping. From 0 with ms = 100 and a timer due at
// 40, the clock stops at 40, the timer fires and the forms are composed; once the next due time
// exceeds 100, the clock goes to 100. A negative ms counts as 0, which still runs timers already
// due.
void advanceClock(Application& app, HeadlessBackend& backend, int64_t ms) {
  const int64_t target = backend.nowMs() + std::max<int64_t>(ms, 0);
  for (;;) {
    const int64_t due = app.nextTimerDue();
    if (due > target || app.terminated()) break;
    backend.setNow(due);
    app.fireDueTimers();
    app.updateForms();
  }
  backend.setNow(target);
  app.updateForms();
}

}  // namespace tk
