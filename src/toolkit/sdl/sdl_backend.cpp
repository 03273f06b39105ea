// SdlBackend: start-up, windows, shapes, frames and the window-level calls.
#include "toolkit/sdl/sdl_backend.h"

#include <SDL_syswm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "toolkit/dirty_region.h"
#include "toolkit/display_scale.h"
#include "toolkit/displays.h"
#include "toolkit/sdl/sdl_state.h"
#include "toolkit/upscale.h"
#if defined(_WIN32)
#include "toolkit/sdl/win32_region.h"
#endif

namespace tk {

using namespace sdl_detail;

namespace {

x11::Handle x11Handle(SDL_Window* w) {
  x11::Handle h;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11) {
    h.display = info.info.x11.display;
    h.window = info.info.x11.window;
  }
#endif
  return h;
}

// An ARGB8888 copy of `b`; fully transparent pixels become 0 so that premultiplied and
// straight alpha read them alike.
sdl::SurfacePtr toArgbSurface(const Bitmap& b) {
  sdl::SurfacePtr s(
      SDL_CreateRGBSurfaceWithFormat(0, b.width(), b.height(), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!s) return nullptr;
  for (int y = 0; y < b.height(); ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < b.width(); ++x) {
      Uint32 a = b.alphaAt(x, y);
      row[x] = a == 0 ? 0 : (a << 24) | (b.pixel(x, y) & 0xFFFFFF);
    }
  }
  return s;
}

// SDL_DestroyWindow, with care for an X window already destroyed by someone else.
void destroySdlWindow(SdlWindow& w) {
  if (!w.sdl) return;
  if (w.x.window && !x11::windowAlive(w.x)) x11::queueUnmapNotify(w.x);
  w.direct = Bitmap();  // the pixels go with the window
  w.wlFrame.reset();
  w.shared.reset();
  w.sharpFrame.reset();
  w.surface = nullptr;
  w.surfacePixels = nullptr;
  w.sdl.reset();
}

// Gives the window its SDL (and X) window, with everything recorded for it so far. Windows
// get theirs when first shown or drawn: making one costs the start-up some 10 to 30 ms.
void realize(SdlBackend::State& s, WindowId id, SdlWindow& w) {
  if (w.sdl) return;
  const Point at = sdlPoint(s, w.pos);
  const Size size = sdlSize(s, w);
  SDL_Window* win = SDL_CreateWindow(s.title.c_str(), at.x, at.y, size.w, size.h,
                                     SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  if (!win) throw std::runtime_error(std::string("SDL_CreateWindow: ") + SDL_GetError());
  w.sdl.reset(win);
  w.sdlId = SDL_GetWindowID(win);
  w.x = x11Handle(win);
  waylandRealize(s, w);
  // On X and Wayland the frame is ours (x11::SharedFrame, wl::Frame); elsewhere SDL's
  // surface, made before any shape: making it may drop one.
  if (!w.x.window && !w.wlFrame) w.surface = SDL_GetWindowSurface(win);
  x11::watchVisibility(w.x);
  s.bySdlId[w.sdlId] = id;
  if (w.x.display && !s.display) {
    // The first X window tells us the display: set up what needs it once.
    s.display = w.x.display;
    s.shape = x11::queryShapeSupport(s.display);
    s.wmPresent = x11::wmSupportsMoveResize(s.display);
    chooseDisplayScale(s);
  }
  x11::markUndecorated(w.x);
  if (s.icon) SDL_SetWindowIcon(win, s.icon.get());
  if (w.shaped) sdl_detail::reapplyShape(s, w);
}

}  // namespace

void sdl_detail::systemEvent(SdlBackend::State& s, const SDL_Event& e) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const SDL_SysWMmsg* m = e.syswm.msg;
  unsigned long xw = 0;
  bool covered = false;
  if (!m || m->subsystem != SDL_SYSWM_X11 || !x11::visibilityChange(&m->msg.x11.event, xw, covered))
    return;
  for (auto& [id, w] : s.windows) {
    if (w.x.window != xw) continue;
    if (w.covered && !covered) queueRepaint(s, id);
    w.covered = covered;
  }
#else
  (void)s, (void)e;
#endif
}

void sdl_detail::reapplyShape(SdlBackend::State& s, SdlWindow& w) {
#if defined(_WIN32)
  // Windows keeps a window's region across new surfaces and shows: setting it once would do,
  // but setting it again costs little and keeps one path for both systems.
  if (w.shaped && w.sdl) win32::setWindowRegion(w.sdl.get(), w.shape);
  (void)s;
#else
  if (waylandShape(s, w)) return;
  if (!w.shaped || !w.x.window || !s.shape.bounding) return;
  x11::applyShape(w.x, w.shape, s.shape);
#endif
}

SdlBackend::SdlBackend() : s_(std::make_unique<State>()) {
  // A plain software window surface: the default renderer falls back to software OpenGL
  // under Xvfb and costs ten times the CPU.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Closing a window reports Quit once, from the window event.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The click that activates a window is a click too: the first press on a hot-spot of an
  // inactive window must not be lost.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A viewer a window manager keeps full-screen must not minimise when it loses the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Only a real display: without one SDL would fall back to its offscreen driver and the
  // program would run unseen. SDL_VIDEODRIVER in the environment still wins (tests use it).
  SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDrivers());
  // On Wayland SDL declares its whole surface opaque unless this is set, and our frames lie
  // over it transparent outside the outline (wayland_window.cpp): weston takes the claim at
  // its word and shows black there. No GL context is made, so on X it changes nothing.
  SDL_SetHint(SDL_HINT_VIDEO_EGL_ALLOW_TRANSPARENCY, "1");
#if defined(_WIN32)
  // Device pixels and the monitor's own DPI, which we scale for (sdl_scale.cpp), rather than
  // a picture the system blurs up.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "system");
  // Our main is the program's own (no SDL2main): SDL is told it may start.
  SDL_SetMainReady();
#endif
  x11::installErrorHandler();  // harmless when SDL ends up on another video driver
  // SDL opens Xlib's input method, which reads the locale's whole table of compose sequences
  // (thousands of lines, some 10 ms of the start-up) for text typed with a compose or dead
  // key. Nothing here takes typed text beyond single keys, so the table is left empty, unless
  // the user names one. (Only where X comes first: xkbcommon, which reads it on Wayland, cannot
  // map /dev/null and says so.)
#if !defined(_WIN32)
  if (std::strncmp(videoDrivers(), "x11", 3) == 0) setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
    throw std::runtime_error(
        std::string("no display could be opened (is DISPLAY or WAYLAND_DISPLAY set?): ") +
        SDL_GetError());
  s_->x11 = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
  s_->sdlLogical = std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0;
#if defined(_WIN32)
  // Every window can be cut to its outline (its region: win32_region.cpp).
  s_->shape.bounding = true;
  s_->shape.input = true;
#endif
  chooseDisplayScale(*s_);  // on X11 once the first window gives the display
  s_->arrow.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
  SDL_StartTextInput();
  // The window system's own events, for the visibility of our windows (systemEvent).
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

SdlBackend::~SdlBackend() {
  // Everything SDL made goes before SDL_Quit, in this order; the state itself outlives it.
  // A layer may outlive us in a picture that shares its pixels: it keeps only its memory.
  for (const auto& held : s_->sharedLayers)
    if (const std::shared_ptr<x11::SharedLayer> layer = held.lock())
      layer->shared().forgetDisplay();
  for (auto& [id, w] : s_->windows) destroySdlWindow(w);
  s_->cursors.clear();
  s_->arrow.reset();
  s_->icon.reset();
  s_->wayland.reset();
  SDL_Quit();
}

// The wall clock in nanoseconds: a different sequence every run.
uint64_t SdlBackend::clockSeed() {
  return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

int64_t SdlBackend::nowMs() { return int64_t(SDL_GetTicks64()); }

bool SdlBackend::shapeSupported() const { return s_->shape.bounding; }

WindowId SdlBackend::createWindow(Size clientSize) {
  WindowId id = s_->nextId++;
  SdlWindow& w = s_->windows[id];
  const Size logical{std::max(1, clientSize.w), std::max(1, clientSize.h)};
  w.size = logical;
  // The first window (the main window, shown first) is made now: it tells us the display,
  // its scale and whether it cuts shapes. The others wait until they are shown.
  if (!s_->display && !s_->wayland) realize(*s_, id, w);
  w.scale = chooseWindowScale(*s_, w);
  w.size = {logical.w * w.scale, logical.h * w.scale};
  const Rect display = deviceDisplayBounds(*s_);
  w.pos = {display.left + (display.width() - w.size.w) / 2,
           display.top + (display.height() - w.size.h) / 2};
  if (w.sdl && w.scale != s_->sdlUnit) {
    const Size size = sdlSize(*s_, w);
    const Point at = sdlPoint(*s_, w.pos);
    SDL_SetWindowSize(w.sdl.get(), size.w, size.h);
    SDL_SetWindowPosition(w.sdl.get(), at.x, at.y);
  }
  return id;
}

void SdlBackend::destroyWindow(WindowId id) {
  SdlWindow* w = s_->find(id);
  if (!w) return;
  if (s_->move.window == id) s_->move = MoveState{};
  if (s_->held.window == id) s_->held = HeldButtons{};
  if (w->sdl) s_->bySdlId.erase(w->sdlId);
  destroySdlWindow(*w);
  s_->windows.erase(id);
}

void SdlBackend::setVisible(WindowId id, bool visible) {
  SdlWindow* w = s_->find(id);
  // SDL waits for the (Un)MapNotify of a window it shows or hides: a window someone else has
  // destroyed would stop the program there.
  if (!w || (w->x.window && !x11::windowAlive(w->x))) return;
  w->covered = false;  // a window being shown or hidden is told anew once it is mapped
  if (!visible) {
    if (!w->sdl) return;
    if (w->fullScreen && w->wlFrame) {
      // SDL hides a Wayland window by taking its buffer away and keeps its toplevel; weston 10
      // then leaves the black backdrop of a full-screen window over the whole output and the
      // keyboard with no one. Such a window is let go of instead, and made anew when shown.
      s_->bySdlId.erase(w->sdlId);
      destroySdlWindow(*w);
      return;
    }
    SDL_HideWindow(w->sdl.get());
    return;
  }
  realize(*s_, id, *w);
  // A window manager may have started since: it then reports the moves of our windows.
  if (s_->display) s_->wmPresent = x11::wmSupportsMoveResize(s_->display);
  if (w->fullScreen) x11::markFullScreen(w->x);
  SDL_ShowWindow(w->sdl.get());
  waylandShown(*s_, *w);
  w->placedSinceMotion = true;
  // A window manager may have placed it by its own rules when it was mapped.
  const Point at = sdlPoint(*s_, w->pos);
  SDL_SetWindowPosition(w->sdl.get(), at.x, at.y);
  reapplyShape(*s_, *w);
}

void SdlBackend::setBounds(WindowId id, const Rect& logical) {
  SdlWindow* w = s_->find(id);
  if (!w) return;
  const Rect r = toDevice(logical, w->scale);
  Size size{std::max(1, r.width()), std::max(1, r.height())};
  if (size != w->size) {
    w->size = size;
    const Size inSdl = sdlSize(*s_, *w);
    if (w->sdl) SDL_SetWindowSize(w->sdl.get(), inSdl.w, inSdl.h);
  }
  w->pos = {r.left, r.top};
  const Point at = sdlPoint(*s_, w->pos);
  if (w->sdl) SDL_SetWindowPosition(w->sdl.get(), at.x, at.y);
}

Point SdlBackend::windowPosition(WindowId id) {
  SdlWindow* w = s_->find(id);
  return w ? toLogical(w->pos, w->scale) : Point{};
}

void SdlBackend::setShape(WindowId id, const std::vector<Rect>& shape) {
  SdlWindow* w = s_->find(id);
  if (!w) return;
  w->shape.clear();
  for (const Rect& r : shape) w->shape.push_back(toDevice(r, w->scale));
  w->shaped = true;
  if (!s_->shape.bounding) {
    if (!shape.empty() && !s_->warnedNoShape) {
      std::fprintf(stderr,
                   "kryla-artpack: window shape not supported here; showing a plain borderless "
                   "window\n");
      s_->warnedNoShape = true;
    }
    return;
  }
  reapplyShape(*s_, *w);
}

namespace {

// The window's surface (SDL makes a new one after a resize); true in `renewed` when it is not
// the one seen last time.
SDL_Surface* currentSurface(SdlBackend::State& s, WindowId id, SdlWindow& w, bool& renewed) {
  realize(s, id, w);
  SDL_Surface* surface = SDL_GetWindowSurface(w.sdl.get());
  renewed = false;
  if (!surface) return nullptr;
  // A new surface may come back at the old address: its size and pixels tell it apart.
  const Size size{surface->w, surface->h};
  if (surface != w.surface || size != w.surfaceSize || surface->pixels != w.surfacePixels) {
    renewed = true;
    w.surface = surface;
    w.surfaceSize = size;
    w.surfacePixels = surface->pixels;
    w.direct = Bitmap();
    reapplyShape(s, w);
  }
  return surface;
}

}  // namespace

bool SdlBackend::windowCovered(WindowId id) {
  SdlWindow* w = s_->find(id);
  return w && w->covered;
}

namespace {

// Pixels of the window itself of `size` (device pixels), where there are such.
Bitmap* devicePixels(SdlBackend::State& s, WindowId id, SdlWindow* w, Size size, bool& fresh) {
  realize(s, id, *w);
  if (w->wlFrame) return nullptr;  // composed apart, then copied into our buffers
  // On X, memory shared with the server, of the form's size.
  if (w->x.window && !w->sharedRefused) {
    if (!w->shared || w->shared->size() != size) {
      w->shared.reset();
      w->shared = x11::SharedFrame::create(w->x, size);
      w->sharedRefused = !w->shared;
      fresh = w->shared != nullptr;
    }
    if (w->shared) return &w->shared->pixels();
  }
  bool renewed = false;
  SDL_Surface* surface = currentSurface(s, id, *w, renewed);
  // Our pixels are 0x00RRGGBB words in rows without padding: the window's own pixels at depth
  // 24 are exactly that, and the frame is composed right there.
  if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(surface) ||
      surface->pitch != surface->w * 4 || surface->w != size.w || surface->h != size.h)
    return nullptr;
  if (renewed || w->direct.empty()) {
    w->direct = Bitmap::view(static_cast<Color*>(surface->pixels), surface->w, surface->h);
    fresh = true;
  }
  return &w->direct;
}

// The window's device pixels a scaled frame is enlarged into: its own where it has them,
// else a bitmap of ours that present copies from.
Bitmap& scaledTarget(SdlBackend::State& s, WindowId id, SdlWindow& w, Size size, bool& fresh) {
  if (Bitmap* own = devicePixels(s, id, &w, size, fresh)) return *own;
  if (w.upscaled.size() != size) {
    w.upscaled = Bitmap(size.w, size.h);
    fresh = true;
  }
  return w.upscaled;
}

}  // namespace

namespace {

// At a scale above 1 on X: the frame in shared memory of its own (logical) size, which the
// server enlarges as it shows it; null where it cannot, and from then on for this window.
Bitmap* serverScaledPixels(SdlBackend::State& s, WindowId id, SdlWindow& w, Size size,
                           bool& fresh) {
  if (w.serverScalingRefused) return nullptr;
  realize(s, id, w);
  if (w.x.window && !w.sharedRefused) {
    Bitmap* pixels = devicePixels(s, id, &w, size, fresh);
    if (pixels && w.shared && pixels == &w.shared->pixels() && w.shared->scalesOnServer())
      return pixels;
  }
  w.serverScalingRefused = true;
  w.shared.reset();  // of the frame's size: the window's own size is made when needed
  w.sharedRefused = false;
  return nullptr;
}

}  // namespace

Bitmap* SdlBackend::windowPixels(WindowId id, Size size, bool& fresh) {
  SdlWindow* w = s_->find(id);
  if (!w) return nullptr;
  if (w->scale != 1) return serverScaledPixels(*s_, id, *w, size, fresh);
  return devicePixels(*s_, id, w, size, fresh);
}

std::shared_ptr<Layer> SdlBackend::createLayer(WindowId id, Size size) {
  SdlWindow* w = s_->find(id);
  // Only where the window's frame is in shared memory too (or is still to be tried).
  if (!w || !w->x.window || w->sharedRefused) return Backend::createLayer(id, size);
  std::unique_ptr<x11::SharedFrame> memory = x11::SharedFrame::create(w->x, size);
  if (!memory) return Backend::createLayer(id, size);
  for (int y = 0; y < size.h; ++y)
    fillPixels(memory->pixels().row(y), size_t(size.w), colors::white);
  auto layer = std::make_shared<x11::SharedLayer>(std::move(memory), w->x.window);
  std::erase_if(s_->sharedLayers, [](const auto& held) { return held.expired(); });
  s_->sharedLayers.push_back(layer);
  return layer;
}

namespace {

// The layer's own shared memory, where it has such for this X window.
const x11::SharedLayer* sharedLayerFor(const Layer* layer, const SdlWindow& w) {
  const auto* shared = dynamic_cast<const x11::SharedLayer*>(layer);
  return shared && shared->window() == w.x.window ? shared : nullptr;
}

// Copies the part `r` (window coordinates) of `from`, whose top-left corner lies at `at`, into
// `to` (rows `pitch` bytes apart, in `format`).
void copyPixels(const Bitmap& from, Point at, const Rect& r, Uint8* to, int pitch,
                const SDL_PixelFormat& format) {
  const Rect c = r.intersect(from.bounds().offset(at.x, at.y));
  if (c.empty()) return;
  Uint8* dst = to + c.top * pitch + c.left * format.BytesPerPixel;
  // Our pixels are 0x00RRGGBB words, the format of an X server at depth 24: rows are copied
  // as they are; any other format is converted (frames and layers have rows without padding).
  if (format.format == SDL_PIXELFORMAT_RGB888) {
    for (int y = c.top; y < c.bottom; ++y, dst += pitch)
      std::memcpy(dst, from.row(y - at.y) + (c.left - at.x), size_t(c.width()) * 4);
  } else {
    SDL_ConvertPixels(c.width(), c.height(), SDL_PIXELFORMAT_RGB888,
                      from.row(c.top - at.y) + (c.left - at.x), from.width() * 4, format.format,
                      dst, pitch);
  }
}

// The same into a bitmap of our own format.
void copyPixels(const Bitmap& from, Point at, const Rect& r, Bitmap& to) {
  const Rect c = r.intersect(to.bounds()).intersect(from.bounds().offset(at.x, at.y));
  for (int y = c.top; y < c.bottom; ++y) {
    const Color* src = from.row(y - at.y) + (c.left - at.x);
    std::copy(src, src + c.width(), to.row(y) + c.left);
  }
}

// On X, with the frame in memory shared with the server: the frame's rectangles go up from
// there, each layer's from its own shared memory; a layer in plain memory is copied into the
// frame's first and goes up with it. One send for all.
void presentShared(SdlWindow& w, const std::vector<Rect>& dirty,
                   const std::vector<LayerPart>& layers) {
  x11::SharedFrame& frame = *w.shared;
  std::vector<Rect>& fromFrame = w.fromFrame;
  fromFrame.assign(dirty.begin(), dirty.end());
  for (const LayerPart& part : layers) {
    if (part.rects.empty()) continue;
    if (const x11::SharedLayer* shared = sharedLayerFor(part.layer, w)) {
      shared->shared().put(part.rects, part.at);
      continue;
    }
    for (const Rect& r : part.rects) {
      copyPixels(part.layer->pixels(), part.at, r, frame.pixels());
      fromFrame.push_back(r);
    }
  }
  frame.put(fromFrame);
  x11::sendPendingOutput(w.x.display);
}

// Elsewhere, through SDL's window surface: the frame's rectangles and the layers' are copied
// into it (but for a frame composed there), then go to the display server in few requests,
// each of which costs it far more than a few thousand pixels.
void presentSurface(SdlBackend::State& s, WindowId id, SdlWindow& w, const Bitmap& frame,
                    const std::vector<Rect>& dirty, const std::vector<LayerPart>& layers) {
  DirtyRegion upload = DirtyRegion::forUpload();
  bool renewed = false;
  SDL_Surface* surface = currentSurface(s, id, w, renewed);
  if (!surface) return;
  // Composed in the window's own pixels: nothing to copy.
  const bool inPlace = !renewed && &frame == &w.direct;
  const Rect visible = frame.bounds().intersect({0, 0, surface->w, surface->h});
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  auto* pixels = static_cast<Uint8*>(surface->pixels);
  for (const Rect& d : dirty) {
    const Rect r = d.intersect(visible);
    if (r.empty()) continue;
    upload.add(r);
    if (!inPlace) copyPixels(frame, {0, 0}, r, pixels, surface->pitch, *surface->format);
  }
  for (const LayerPart& part : layers)
    for (const Rect& d : part.rects) {
      const Rect r = d.intersect(visible);
      if (r.empty()) continue;
      upload.add(r);
      copyPixels(part.layer->pixels(), part.at, r, pixels, surface->pitch, *surface->format);
    }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  std::vector<SDL_Rect> rects;
  for (const Rect& r : upload.rects()) rects.push_back({r.left, r.top, r.width(), r.height()});
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(w.sdl.get(), rects.data(), int(rects.size()));
}

// At a scale above 1 with the frame in shared memory of its own size: the server enlarges
// the frame's rectangles and each layer's of scale 1 from where they were drawn (a layer in
// plain memory is copied into the frame first); a layer at the window's scale goes up as it
// is, from device pixels of the window's size.
void presentServerScaled(SdlWindow& w, const std::vector<Rect>& dirty,
                         const std::vector<LayerPart>& layers) {
  const int k = w.scale;
  x11::SharedFrame& frame = *w.shared;
  std::vector<Rect>& fromFrame = w.fromFrame;
  fromFrame.assign(dirty.begin(), dirty.end());
  std::vector<Rect>& sharp = w.deviceRects;
  sharp.clear();
  for (const LayerPart& part : layers) {
    if (part.rects.empty()) continue;
    const Layer& layer = *part.layer;
    if (layer.scale() == 1) {
      const x11::SharedLayer* shared = sharedLayerFor(&layer, w);
      if (shared && shared->shared().putScaled(part.rects, k, part.at)) continue;
      for (const Rect& r : part.rects) {
        copyPixels(layer.pixels(), part.at, r, frame.pixels());
        fromFrame.push_back(r);
      }
    } else if (layer.scale() == k) {
      const Size device{frame.size().w * k, frame.size().h * k};
      if (!w.sharpFrame || w.sharpFrame->size() != device)
        w.sharpFrame = x11::SharedFrame::create(w.x, device);
      if (!w.sharpFrame) continue;
      const Point at = toDevice(part.at, k);
      for (const Rect& r : part.rects) {
        const Rect d = toDevice(r, k).intersect(layer.pixels().bounds().offset(at.x, at.y));
        if (d.empty()) continue;
        copyPixels(layer.pixels(), at, d, w.sharpFrame->pixels());
        sharp.push_back(d);
      }
    }
  }
  frame.putScaled(fromFrame, k);
  if (!sharp.empty()) w.sharpFrame->put(sharp);
  x11::sendPendingOutput(w.x.display);
}

// At a scale above 1: the frame's rectangles and the layers' parts are enlarged into the
// window's device pixels (a layer at the window's scale is copied as it is), and go up from
// there. Where those pixels are new, all of the frame and of each layer at scale 1 (nothing
// lies above such a one) is enlarged.
void presentScaled(SdlBackend::State& s, WindowId id, SdlWindow& w, const Bitmap& frame,
                   const std::vector<Rect>& dirty, const std::vector<LayerPart>& layers) {
  const int k = w.scale;
  bool fresh = false;
  Bitmap& device = scaledTarget(s, id, w, {frame.width() * k, frame.height() * k}, fresh);
  std::vector<Rect>& shown = w.deviceRects;
  shown = upscaleRects(frame, fresh ? std::vector<Rect>{frame.bounds()} : dirty, k, device);
  for (const LayerPart& part : layers) {
    const Layer& layer = *part.layer;
    const Point at = toDevice(part.at, k);
    if (layer.scale() == k) {
      for (const Rect& r : part.rects) {
        const Rect d = toDevice(r, k)
                           .intersect(device.bounds())
                           .intersect(layer.pixels().bounds().offset(at.x, at.y));
        if (d.empty()) continue;
        copyPixels(layer.pixels(), at, d, device);
        shown.push_back(d);
      }
    } else if (layer.scale() == 1) {
      const Rect place = Rect::fromSize(part.at.x, part.at.y, layer.size().w, layer.size().h);
      Bitmap into = Bitmap::view(device, toDevice(place, k));
      for (const Rect& r : fresh ? std::vector<Rect>{place} : part.rects)
        if (const Rect d = upscaleRect(layer.pixels(), r.offset(-part.at.x, -part.at.y), k, into);
            !d.empty())
          shown.push_back(d.offset(at.x, at.y));
    }
  }
  if (waylandPresent(s, w, device, shown, {})) return;
  if (w.shared && &device == &w.shared->pixels()) presentShared(w, shown, {});
  else presentSurface(s, id, w, device, shown, {});
}

}  // namespace

// The frame's rectangles and the layers' parts go up by the way this window has (the present
// paths above): the form composed none of the layers' parts into the frame.
void SdlBackend::present(WindowId id, const Bitmap& frame, const std::vector<Rect>& dirty,
                         const std::vector<LayerPart>& layers) {
  SdlWindow* w = s_->find(id);
  if (!w) return;
  if (w->scale != 1 && w->shared && &frame == &w->shared->pixels())
    presentServerScaled(*w, dirty, layers);
  else if (w->scale != 1) presentScaled(*s_, id, *w, frame, dirty, layers);
  else if (waylandPresent(*s_, *w, frame, dirty, layers)) return;
  else if (w->shared && &frame == &w->shared->pixels()) presentShared(*w, dirty, layers);
  else presentSurface(*s_, id, *w, frame, dirty, layers);
}

void SdlBackend::setTitle(const std::string& title) {
  s_->title = title;
  for (auto& [id, w] : s_->windows)
    if (w.sdl) SDL_SetWindowTitle(w.sdl.get(), title.c_str());
}

void SdlBackend::setIcon(const Bitmap& icon) {
  s_->icon.reset();
  if (!icon.empty()) s_->icon = toArgbSurface(icon);
  if (!s_->icon) return;
  for (auto& [id, w] : s_->windows)
    if (w.sdl) SDL_SetWindowIcon(w.sdl.get(), s_->icon.get());
}

void SdlBackend::minimize(WindowId id) {
  if (SdlWindow* w = s_->find(id); w && w->sdl) SDL_MinimizeWindow(w->sdl.get());
}

void SdlBackend::focus(WindowId id) {
  SdlWindow* w = s_->find(id);
  if (!w || !w->sdl) return;
  // With no window manager nobody takes the focus back when a full-screen window hides.
  SDL_RaiseWindow(w->sdl.get());
  SDL_SetWindowInputFocus(w->sdl.get());
  x11::askWmToActivate(w->x);
  s_->keyFocus = id;
}

Rect SdlBackend::displayBounds() {
  const Rect device = deviceDisplayBounds(*s_);
  return device.empty() ? device : displayToLogical(device, s_->scale);
}

Rect SdlBackend::displayBoundsAt(Point p) {
  std::vector<Rect> displays;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i)
    if (const Rect r = deviceDisplayBounds(*s_, i); !r.empty()) displays.push_back(r);
  return displays.empty()
             ? displayBounds()
             : displayToLogical(displayHolding(displays, toDevice(p, s_->scale)), s_->scale);
}

void SdlBackend::setFullScreen(WindowId id, bool on) {
  if (SdlWindow* w = s_->find(id)) w->fullScreen = on;
}

void SdlBackend::defineCursor(int slot, const Bitmap& image, Point hotSpot) {
  if (slot <= 0 || image.empty()) return;
  sdl::CursorPtr cursor;
  // One pointer for all windows, at the display's scale. SDL hands a Wayland compositor its
  // pointer images in the compositor's logical pixels, which it enlarges itself.
  const int scale = s_->scale / s_->sdlUnit;
  if (const sdl::SurfacePtr surface = toArgbSurface(scale == 1 ? image : upscaled(image, scale)))
    cursor.reset(SDL_CreateColorCursor(surface.get(), hotSpot.x * scale, hotSpot.y * scale));
  if (!cursor) return;
  if (s_->currentSlot == slot) SDL_SetCursor(cursor.get());
  s_->cursors[slot] = std::move(cursor);  // frees the slot's old cursor, no longer in use
}

void SdlBackend::setCursor(WindowId, int slot) {
  // SDL cursors are global, not per window: only a change of slot needs a call.
  if (slot == s_->currentSlot) return;
  auto it = s_->cursors.find(slot);
  SDL_SetCursor(it != s_->cursors.end() ? it->second.get() : s_->arrow.get());
  s_->currentSlot = slot;
}

std::unique_ptr<Backend> makeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace tk
