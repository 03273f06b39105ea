// SdlBackend on SDL's Wayland video driver: what SDL does not do there (wayland_window.h) wired
// into the backend's calls. Off Wayland every hook here says no and the X or Windows path runs.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "toolkit/display_scale.h"
#include "toolkit/sdl/sdl_state.h"

namespace tk {

using namespace sdl_detail;

#if !defined(_WIN32)
namespace {

// A Wayland session names its compositor's socket; libwayland finds a bare name only under
// XDG_RUNTIME_DIR, and says so on stderr when that is missing, before our own message.
bool waylandSession() {
  if (const char* sock = std::getenv("WAYLAND_SOCKET"); sock && *sock) return true;
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (!name || !*name) return false;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return name[0] == '/' || (runtime && *runtime);
}

}  // namespace
#endif

const char* sdl_detail::videoDrivers() {
#if defined(_WIN32)
  return "windows";
#else
  // X11 stays the first choice outside a Wayland session: there SDL would only try a
  // compositor that is not there.
  return waylandSession() ? "wayland,x11" : "x11";
#endif
}

void sdl_detail::waylandRealize(SdlBackend::State& s, SdlWindow& w) {
  if (s.x11) return;
  w.wl = wl::handleOf(w.sdl.get());
  if (!w.wl.surface) return;
  if (!s.wayland) {
    // The first window tells us the display.
    s.wayland = wl::Client::open(w.wl.display);
    if (!s.wayland) return;
    // Buffers transparent outside the outline and an input region of the outline's
    // rectangles: the window is cut as on X.
    s.shape.bounding = true;
    s.shape.input = true;
    chooseDisplayScale(s);  // the outputs' scale
  }
  // The scale is chosen by now (above, for the first window) and never changes.
  w.wlFrame = std::make_unique<wl::Frame>(*s.wayland, w.wl, s.sdlUnit);
}

void sdl_detail::waylandShown(SdlBackend::State& s, SdlWindow& w) {
  if (!w.wlFrame) return;
  // SDL gives the surface a new role on every show: its buffer went with the old one.
  w.wl = wl::handleOf(w.sdl.get());
  w.wlFrame->forget();
  if (!w.fullScreen) {
    wl::keepSize(w.wl, sdlSize(s, w));
    return;
  }
  // A viewer covers the output that holds its place, which the toolkit took from the main
  // window's (SDL reports the output a window enters as its place). SDL asks for the output
  // its window was last on, which for a viewer shown again is where it was shown before: the
  // request after SDL's names ours.
  SDL_SetWindowFullscreen(w.sdl.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
  s.wayland->fullScreenOn(w.wl, sdlPoint(s, w.pos));
}

bool sdl_detail::waylandShape(SdlBackend::State& s, SdlWindow& w) {
  if (!w.wlFrame) return false;
  if (w.shaped) {
    // The region is in the surface's (logical) pixels, the outline in the buffers'.
    std::vector<Rect> region;
    for (const Rect& r : w.shape) region.push_back(toLogicalCovering(r, s.sdlUnit));
    s.wayland->setInputRegion(w.wl, region);
    w.wlFrame->setOutline(w.size, w.shape);
  }
  return true;
}

bool sdl_detail::waylandPresent(SdlBackend::State& s, SdlWindow& w, const Bitmap& frame,
                                const std::vector<Rect>& dirty,
                                const std::vector<LayerPart>& layers) {
  if (!w.wlFrame) return false;
  s.wayland->dispatch();  // the releases of our buffers
  if (layers.empty() && w.wlPicture.empty()) {
    w.wlFrame->present(frame, dirty);
    return true;
  }
  // The buffers catch up later with what changed meanwhile, so they need the whole picture in
  // one place: the frame's rectangles and the layers' go into it first.
  // Started from the frame as it stands: all of it was shown from there until now.
  if (w.wlPicture.size() != frame.size()) w.wlPicture = Bitmap(frame);
  w.wlChanged.clear();
  const auto copyIn = [&](const Bitmap& from, Point at, const Rect& r) {
    const Rect c = r.intersect(w.wlPicture.bounds()).intersect(from.bounds().offset(at.x, at.y));
    for (int y = c.top; y < c.bottom; ++y) {
      const Color* src = from.row(y - at.y) + (c.left - at.x);
      std::copy(src, src + c.width(), w.wlPicture.row(y) + c.left);
    }
    if (!c.empty()) w.wlChanged.push_back(c);
  };
  for (const Rect& r : dirty) copyIn(frame, {0, 0}, r);
  for (const LayerPart& part : layers)
    for (const Rect& r : part.rects) copyIn(part.layer->pixels(), part.at, r);
  w.wlFrame->present(w.wlPicture, w.wlChanged);
  return true;
}

bool sdl_detail::waylandMove(SdlBackend::State& s, SdlWindow& w) {
  return w.wlFrame && s.wayland->startMove(w.wl);
}

bool sdl_detail::waylandMoveEnded(SdlBackend::State& s, const SdlWindow& w) {
  if (w.wlFrame && !s.wayland->moveEnded()) return false;
  if (w.wlFrame && (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(s.move.button)))
    s.wayland->catchNextPress();
  return true;
}

void sdl_detail::waylandStrayPress(SdlBackend::State& s) {
  wl_surface* surface = nullptr;
  Point pos;
  int button = 0;
  if (!s.wayland || !s.wayland->takeCaughtPress(surface, pos, button)) return;
  // SDL let go of the button meanwhile: it reported this press itself.
  if (!(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(button))) return;
  for (const auto& [id, w] : s.windows) {
    if (w.wl.surface != surface || !w.sdl) continue;
    SDL_Event e{};
    e.button.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = w.sdlId;
    e.button.button = Uint8(button);
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = pos.x;
    e.button.y = pos.y;
    translate(s, e);
  }
}

}  // namespace tk
