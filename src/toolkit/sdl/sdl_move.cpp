// SdlBackend: the interactive window move. With an EWMH window manager the move is handed to
// it; without one the window follows XQueryPointer, polled on every loop pass (SDL's motion
// events and SDL_GetGlobalMouseState both lose track once the window moves under the pointer).
#include "toolkit/sdl/sdl_state.h"

namespace tk {

using namespace sdl_detail;

namespace {

// After the button is seen up, how long to wait for SDL to report the release before giving
// up on swallowing it.
constexpr Uint64 kReleaseGraceMs = 500;

bool pointer(SdlBackend::State& s, Point& root, bool& down) {
  unsigned buttons = 0;
  if (!queryPointer(s, root, buttons)) return false;
  down = buttons != 0;
  return true;
}

void finish(SdlBackend::State& s, SdlWindow& w, Point root) {
  MoveState& m = s.move;
  m.active = false;
  m.endedAt = SDL_GetTicks64();
  if (m.viaWm && w.x.window) {
    x11::cancelWmMove(w.x, root, m.button);
    Point origin;
    if (x11::windowOrigin(w.x, origin)) w.pos = origin;
    // The window manager's grab took the release: tell SDL, or it would ignore the next press
    // of a button it still believes held.
    SDL_PumpEvents();
    if (!m.releaseSeen && (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(m.button)))
      x11::sendButtonRelease(w.x, root, {root.x - w.pos.x, root.y - w.pos.y}, m.button);
  }
  m.awaitingRelease = !m.releaseSeen;
}

}  // namespace

void sdl_detail::stepMove(SdlBackend::State& s) {
  waylandStrayPress(s);
  MoveState& m = s.move;
  if (!m.active) {
    if (m.awaitingRelease && SDL_GetTicks64() - m.endedAt > kReleaseGraceMs)
      m.awaitingRelease = false;
    return;
  }
  SdlWindow* w = s.find(m.window);
  if (w && w->wlFrame && m.viaWm) {
    // The compositor moves it and keeps the release: no button state to watch.
    if (waylandMoveEnded(s, *w)) {
      m.releaseSeen = true;
      finish(s, *w, {});
    }
    return;
  }
  Point root;
  bool down = false;
  if (!w || !pointer(s, root, down)) {
    m = MoveState{};
    return;
  }
  if (!m.viaWm) {
    Point to{m.startPos.x + root.x - m.pressRoot.x, m.startPos.y + root.y - m.pressRoot.y};
    if (to != w->pos) {
      SDL_SetWindowPosition(w->sdl.get(), to.x, to.y);
      w->pos = to;
    }
  }
  if (!down) finish(s, *w, root);
}

void SdlBackend::beginSystemMove(WindowId id) {
  SdlWindow* w = s_->find(id);
  if (!w) return;
  MoveState m;
  m.window = id;
  m.active = true;
  m.startPos = w->pos;
  if (w->x.window) x11::windowOrigin(w->x, m.startPos);
  bool down = false;
  if (!pointer(*s_, m.pressRoot, down)) return;
  // A press handled after its release (a tap, or a busy moment): there is nothing to drag, and
  // a window manager's move started now would follow the bare pointer until the next click.
  if (!down) return;
  if (s_->pressWindow == id) {
    // Measure from the press itself: the pointer may have moved on before we got here.
    m.button = s_->pressButton;
    m.pressRoot = {m.startPos.x + s_->pressPos.x, m.startPos.y + s_->pressPos.y};
  }
  // On Wayland the compositor moves the window; we only watch for the release.
  m.viaWm = waylandMove(*s_, *w);
  if (w->x.window) {
    s_->wmPresent = x11::wmSupportsMoveResize(s_->display);
    m.viaWm = s_->wmPresent && x11::wmMoveTrusted(s_->display);
    if (m.viaWm) x11::startWmMove(w->x, m.pressRoot, m.button);
  }
  w->pos = m.startPos;
  s_->move = m;
  s_->held = HeldButtons{};  // the move owns the button now
}

}  // namespace tk
