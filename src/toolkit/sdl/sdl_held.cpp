// SdlBackend: buttons held on one of our windows. Where SDL does not capture the mouse (the
// window lacks the keyboard focus), it clamps the moves of a drag to the window's edge and
// drops a release outside the window; X still sends both to us (the press grabbed the
// pointer), so we ask the server where the pointer is and which buttons are down.
#include "toolkit/sdl/sdl_state.h"

namespace tk {

using namespace sdl_detail;

namespace {

bool sdlCaptures(const SdlWindow& w) {
  return (SDL_GetWindowFlags(w.sdl.get()) & SDL_WINDOW_MOUSE_CAPTURE) != 0;
}

Event heldEvent(Event::Type type, WindowId id, Point pos) {
  Event ev;
  ev.type = type;
  ev.window = id;
  ev.pos = pos;
  return ev;
}

// A release SDL has queued but not handed out yet: it will come through translate().
bool releaseQueued() {
  SDL_PumpEvents();
  SDL_Event e;
  return SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONUP) > 0;
}

}  // namespace

bool sdl_detail::queryPointer(SdlBackend::State& s, Point& root, unsigned& buttons) {
  if (s.display) {
    x11::PointerState p;
    if (!x11::queryPointer(s.display, p)) return false;
    root = p.root;
    buttons = p.buttons;
    return true;
  }
  Uint32 mask = 0;
  if (s.wayland) {
    // Wayland tells no client where the pointer is on the screen: only where it is over the
    // window under it, whose place we keep.
    mask = SDL_GetMouseState(&root.x, &root.y);
    for (const auto& [id, w] : s.windows)
      if (w.sdl && w.sdl.get() == SDL_GetMouseFocus()) {
        const int k = devicePerSdlUnit(s, w);
        root = {w.pos.x + root.x * k, w.pos.y + root.y * k};
      }
  } else {
    mask = SDL_GetGlobalMouseState(&root.x, &root.y);
  }
  buttons = 0;
  for (unsigned n = 1; n <= 5; ++n)
    if (mask & SDL_BUTTON(n)) buttons |= 1u << n;
  return true;
}

bool sdl_detail::heldNeedsPolling(const SdlBackend::State& s) {
  // A Wayland compositor sends a drag's moves and release to the window that took the press.
  if (!s.held.any() || s.move.active || s.move.awaitingRelease || s.wayland) return false;
  auto it = s.windows.find(s.held.window);
  return it != s.windows.end() && !sdlCaptures(it->second);
}

void sdl_detail::stepHeld(SdlBackend::State& s) {
  if (!heldNeedsPolling(s)) return;
  const SdlWindow& w = *s.find(s.held.window);
  Point root;
  unsigned down = 0;
  if (!queryPointer(s, root, down)) return;
  const Point pos{root.x - w.pos.x, root.y - w.pos.y};
  if (!s.pointerKnown || root != s.pointerRoot) {
    s.pointerKnown = true;
    s.pointerRoot = root;
    s.pending.push_back(heldEvent(Event::Type::MouseMove, s.held.window, pos));
  }
  const unsigned released = s.held.buttons & ~down;
  if (!released || releaseQueued()) return;
  static constexpr struct {
    unsigned number;
    MouseButton button;
  } kButtons[] = {{1, MouseButton::Left}, {2, MouseButton::Middle}, {3, MouseButton::Right}};
  for (const auto& b : kButtons)
    if (released & (1u << b.number)) {
      Event up = heldEvent(Event::Type::MouseUp, s.held.window, pos);
      up.button = b.button;
      s.pending.push_back(up);
    }
  s.held.buttons &= ~released;
  // SDL missed the release as well and still believes the button down: it would drop the next
  // press. Feed it one.
  const Uint32 sdlDown = SDL_GetMouseState(nullptr, nullptr);
  if (w.x.window)
    for (unsigned n = 1; n <= 3; ++n)
      if ((released & (1u << n)) && (sdlDown & SDL_BUTTON(n))) {
        x11::sendButtonRelease(w.x, root, pos, int(n));
        s.held.echoed |= 1u << n;
      }
}

}  // namespace tk
