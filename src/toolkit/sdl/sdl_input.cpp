// SdlBackend: waiting for events and turning SDL's events into the toolkit's.
#include <algorithm>

#include "toolkit/sdl/sdl_state.h"
#include "toolkit/utf8.h"

namespace tk {

using namespace sdl_detail;

namespace {

// While a move or a drag SDL does not follow runs, the loop wakes this often to follow the
// pointer.
constexpr int64_t kPointerPollMs = 5;
// SDL learns of some things only when asked, not through the display connection: SIGINT and
// SIGTERM become a quit then. Asked this often, on a wake-up the loop has anyway (before it
// goes back to sleep); a sleep longer than this is cut short for it.
constexpr int64_t kAskSdlEveryMs = 50;

struct KeyEntry {
  SDL_Keycode sdl;
  Key key;
  char32_t ch;  // a character SDL sends no text for, 0 for none
};
constexpr KeyEntry kKeys[] = {
    {SDLK_ESCAPE, Key::Escape, 27},    {SDLK_RETURN, Key::Return, 13},
    {SDLK_KP_ENTER, Key::Return, 13},  {SDLK_LEFT, Key::Left, 0},
    {SDLK_RIGHT, Key::Right, 0},       {SDLK_UP, Key::Up, 0},
    {SDLK_DOWN, Key::Down, 0},         {SDLK_HOME, Key::Home, 0},
    {SDLK_END, Key::End, 0},           {SDLK_PAGEUP, Key::PageUp, 0},
    {SDLK_PAGEDOWN, Key::PageDown, 0},
};

bool mouseButton(Uint8 sdl, MouseButton& out) {
  switch (sdl) {
    case SDL_BUTTON_LEFT:
      out = MouseButton::Left;
      return true;
    case SDL_BUTTON_RIGHT:
      out = MouseButton::Right;
      return true;
    case SDL_BUTTON_MIDDLE:
      out = MouseButton::Middle;
      return true;
    default:
      return false;
  }
}

Event make(Event::Type type, WindowId window, Point pos = {}) {
  Event ev;
  ev.type = type;
  ev.window = window;
  ev.pos = pos;
  return ev;
}

// Notes where the pointer is; false when it has not moved. X reports a motion when a window
// appears under a resting pointer (entering it), which is no move of the user's.
bool pointerMoved(SdlBackend::State& s, WindowId id, Point pos) {
  SdlWindow* w = s.find(id);
  if (!w) return true;
  Point root{w->pos.x + pos.x, w->pos.y + pos.y};
  if (w->placedSinceMotion) {
    w->placedSinceMotion = false;
    unsigned buttons = 0;
    Point real;
    if (queryPointer(s, real, buttons)) root = real;
  }
  const bool moved = !s.pointerKnown || root != s.pointerRoot;
  s.pointerKnown = true;
  s.pointerRoot = root;
  return moved;
}

void windowEvent(SdlBackend::State& s, const SDL_WindowEvent& e) {
  WindowId id = s.idOf(e.windowID);
  if (!id) return;
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      s.pending.push_back(make(Event::Type::Close, id));
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:  // a new surface holds nothing yet
      s.pending.push_back(make(Event::Type::Expose, id));
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      s.keyFocus = id;
      break;
    case SDL_WINDOWEVENT_MOVED:
      // Only a window manager moves windows behind our back; without one these reports can
      // trail our own SDL_SetWindowPosition calls. On Wayland SDL reports the origin of the
      // output the window entered: all we learn of its place, and enough to find its output.
      if (s.wmPresent || s.wayland) s.find(id)->pos = {e.data1, e.data2};
      s.find(id)->placedSinceMotion = true;
      break;
    default:
      break;
  }
}

// With no window manager nobody gives a window the keyboard focus when it is clicked (and a
// fresh X server may start with the focus on None, where every key is lost): take it.
void takeFocusOnClick(SdlBackend::State& s, WindowId id) {
  SdlWindow* w = s.find(id);
  if (!w || !w->x.window || s.wmPresent) return;
  const unsigned long focus = x11::inputFocus(s.display);
  for (const auto& [other, ow] : s.windows)
    if (ow.x.window && ow.x.window == focus) return;  // a window made on first show has none yet
  SDL_SetWindowInputFocus(w->sdl.get());
  s.keyFocus = id;
}

void buttonEvent(SdlBackend::State& s, const SDL_MouseButtonEvent& e) {
  MoveState& m = s.move;
  if (m.active || m.awaitingRelease) {
    // The press that started a move and its release are the window's, not a click.
    if (e.type == SDL_MOUSEBUTTONUP && e.button == m.button) {
      m.releaseSeen = true;
      m.awaitingRelease = false;
    }
    return;
  }
  MouseButton b;
  if (!mouseButton(e.button, b)) return;
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  const unsigned bit = 1u << e.button;
  if (!down && (s.held.echoed & bit)) {
    s.held.echoed &= ~bit;  // the release stepHeld reported already and fed back to SDL
    return;
  }
  WindowId id = s.idOf(e.windowID);
  Point pos{e.x, e.y};
  if (!down && (s.held.buttons & bit) && id != s.held.window) {
    // Released outside the window that took the press: SDL names no window, X still sent it
    // to ours. Report it there, where the pointer really is.
    id = s.held.window;
    const SdlWindow* w = s.find(id);
    Point root;
    unsigned buttons = 0;
    if (!w) return;
    if (queryPointer(s, root, buttons)) pos = {root.x - w->pos.x, root.y - w->pos.y};
  }
  if (!id) return;
  pointerMoved(s, id, pos);
  if (down) {
    s.pressWindow = id;
    s.pressPos = pos;
    s.pressButton = e.button;  // SDL numbers buttons as X does
    s.held.echoed &= ~bit;
    if (!s.held.any()) s.held.window = id;
    if (s.held.window == id) s.held.buttons |= bit;
  } else {
    s.held.buttons &= ~bit;
    // Not at the press: SDL answers a focus change by ungrabbing the pointer, which would end
    // the press's own grab and lose its release.
    if (!s.held.any()) takeFocusOnClick(s, id);
  }
  Event ev = make(down ? Event::Type::MouseDown : Event::Type::MouseUp, id, pos);
  ev.button = b;
  s.pending.push_back(ev);
}

// SDL reports the pointer leaving a window as a move to where it crossed the edge, clamped
// into the window (or onto a cut-away part of a shaped one), then the leave itself; after a
// drag that ended outside it repeats that clamped point. Neither is a move over the window: a
// control under that point must not see it.
bool crossingReport(SdlBackend::State& s, const SDL_MouseMotionEvent& e) {
  if (s.held.any()) return false;  // a drag follows the pointer beyond the window
  SDL_Event next;
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
      next.type == SDL_WINDOWEVENT && next.window.event == SDL_WINDOWEVENT_LEAVE &&
      next.window.windowID == e.windowID)
    return true;
  const SdlWindow* w = s.find(s.idOf(e.windowID));
  if (!w || (e.x > 0 && e.y > 0 && e.x < w->size.w - 1 && e.y < w->size.h - 1)) return false;
  // On the edge: ask where the pointer really is.
  Point root;
  unsigned buttons = 0;
  return queryPointer(s, root, buttons) && root != Point{w->pos.x + e.x, w->pos.y + e.y};
}

void keyEvent(SdlBackend::State& s, const SDL_KeyboardEvent& e) {
  WindowId id = s.keyWindowOf(e.windowID);
  if (!id) return;
  Event ev = make(Event::Type::KeyDown, id);
  ev.key = Key::Other;
  char32_t ch = 0;
  for (const KeyEntry& k : kKeys)
    if (k.sdl == e.keysym.sym) {
      ev.key = k.key;
      ch = k.ch;
    }
  s.pending.push_back(ev);
  if (ch) {
    Event c = make(Event::Type::KeyChar, id);
    c.ch = ch;
    s.pending.push_back(c);
  }
}

}  // namespace

void sdl_detail::queueRepaint(SdlBackend::State& s, WindowId id) {
  s.pending.push_back(make(Event::Type::Expose, id));
}

void sdl_detail::translate(SdlBackend::State& s, const SDL_Event& sdlEvent) {
  const SDL_Event e = inDevicePixels(s, sdlEvent);
  bool moving = s.move.active || s.move.awaitingRelease;
  switch (e.type) {
    case SDL_QUIT:
      s.pending.push_back(make(Event::Type::Quit, 0));
      break;
    case SDL_WINDOWEVENT:
      windowEvent(s, e.window);
      break;
    case SDL_MOUSEMOTION:
      // While stepHeld polls the pointer, SDL's own moves are clamped copies of it.
      if (heldNeedsPolling(s) || crossingReport(s, e.motion)) break;
      if (WindowId id = s.idOf(e.motion.windowID);
          id && pointerMoved(s, id, {e.motion.x, e.motion.y}) && !moving)
        s.pending.push_back(make(Event::Type::MouseMove, id, {e.motion.x, e.motion.y}));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      buttonEvent(s, e.button);
      break;
    case SDL_MOUSEWHEEL: {
      WindowId id = s.idOf(e.wheel.windowID);
      int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (!id || moving || notches == 0) break;
      Event ev = make(Event::Type::Wheel, id, {e.wheel.mouseX, e.wheel.mouseY});
      ev.wheel = notches;
      s.pending.push_back(ev);
      break;
    }
    case SDL_KEYDOWN:
      keyEvent(s, e.key);
      break;
    case SDL_SYSWMEVENT:
      systemEvent(s, e);
      break;
    case SDL_TEXTINPUT:
      if (WindowId id = s.keyWindowOf(e.text.windowID))
        for (char32_t cp : decodeUtf8(e.text.text)) {
          Event ev = make(Event::Type::KeyChar, id);
          ev.ch = cp;
          s.pending.push_back(ev);
        }
      break;
    case SDL_AUDIODEVICEREMOVED:
      if (!e.adevice.iscapture) {
        Event removed = make(Event::Type::AudioDeviceRemoved, 0);
        removed.device = e.adevice.which;
        s.pending.push_back(removed);
      }
      break;
    default:
      break;
  }
}

bool SdlBackend::waitEvent(Event& out, int64_t deadlineMs) {
  for (;;) {
    stepMove(*s_);
    stepHeld(*s_);
    if (!s_->pending.empty()) {
      out = s_->pending.front();
      s_->pending.pop_front();
      toLogical(*s_, out);
      return true;
    }
    int64_t wait = deadlineMs - nowMs();
    if (s_->move.active || s_->move.awaitingRelease || heldNeedsPolling(*s_))
      wait = std::min(wait, kPointerPollMs);
    SDL_Event e;
    // Events SDL holds already need no trip to the display.
    if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      translate(*s_, e);
      continue;
    }
    const int waitMs = int(std::min<int64_t>(wait, 1 << 30));
    // On X we sleep on the connection ourselves: SDL's own wait reads it over and over, some
    // twenty system calls a frame where one will do.
    const int64_t now = nowMs();
    if (wait > 0 && s_->display && now < s_->askSdlAt) {
      const int sleepMs = int(std::min<int64_t>(waitMs, kAskSdlEveryMs));
      bool display = false;
      if (!sleepOnDisplay(*s_, std::max(sleepMs, 1), display)) {
        if (nowMs() >= deadlineMs) return false;
        continue;
      }
      if (!display) continue;  // a watched source alone: its Ready is pending
    } else {
      takeReadyWatches(*s_, now);
      if (!s_->pending.empty()) continue;
    }
    s_->askSdlAt = now + kAskSdlEveryMs;
    // SDL's own sleep knows nothing of the watches: they are looked at when it wakes.
    const int sdlWaitMs = s_->watches.empty() ? waitMs
                                              : int(std::min<int64_t>(waitMs, kAskSdlEveryMs));
    bool got = wait <= 0 || s_->display ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, sdlWaitMs);
    if (got) {
      translate(*s_, e);
      continue;
    }
    if (nowMs() >= deadlineMs) return false;
  }
}

}  // namespace tk
