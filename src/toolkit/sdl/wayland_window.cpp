// The Wayland requests of wayland_window.h, over libwayland-client and the xdg-shell code
// wayland-scanner generates at build time.
#include "toolkit/sdl/wayland_window.h"

#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "toolkit/display_scale.h"
#include "toolkit/outline_copy.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace tk::wl {

struct Client::Parts {
  wl_display* display = nullptr;
  wl_event_queue* queue = nullptr;
  wl_display* wrapper = nullptr;  // the display as a proxy on our queue: the registry's parent
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_subcompositor* subcompositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  zxdg_output_manager_v1* xdgOutputs = nullptr;
  struct Output {
    wl_output* output = nullptr;
    zxdg_output_v1* place = nullptr;
    Point origin;   // in the compositor's space (wl_output's own is 0, 0 under wlroots)
    int scale = 1;  // device pixels per logical pixel there
  };
  std::vector<std::unique_ptr<Output>> outputs;
  wl_pointer* pointer = nullptr;
  uint32_t pressSerial = 0;  // of the last button press the seat sent us
  bool pressSeen = false;
  // A move we asked for: the compositor takes the pointer from the window (a leave) and gives it
  // back when the button comes up (an enter); one it declines sends the release instead.
  bool moving = false;
  bool moveLeft = false;
  bool moveOver = false;
  // Where the pointer is over which of our surfaces, and the press caught for the backend.
  wl_surface* pointerSurface = nullptr;
  Point pointerPos;
  bool catching = false;
  bool caught = false;
  wl_surface* caughtSurface = nullptr;
  Point caughtPos;
  uint32_t caughtButton = 0;
};

namespace {

// Versions we speak: a compositor's newer ones would send events we have no handler for.
constexpr uint32_t kCompositorVersion = 4;  // wl_surface.damage_buffer
constexpr uint32_t kSeatVersion = 5;

void pointerEnter(void* data, wl_pointer*, uint32_t, wl_surface* surface, wl_fixed_t x,
                  wl_fixed_t y) {
  auto* p = static_cast<Client::Parts*>(data);
  p->pointerSurface = surface;
  p->pointerPos = {wl_fixed_to_int(x), wl_fixed_to_int(y)};
  if (p->moving && p->moveLeft) p->moveOver = true;
}
void pointerLeave(void* data, wl_pointer*, uint32_t, wl_surface*) {
  auto* p = static_cast<Client::Parts*>(data);
  if (p->moving) p->moveLeft = true;
  p->pointerSurface = nullptr;
}
void pointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  static_cast<Client::Parts*>(data)->pointerPos = {wl_fixed_to_int(x), wl_fixed_to_int(y)};
}
void pointerButton(void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t button,
                   uint32_t state) {
  auto* p = static_cast<Client::Parts*>(data);
  if (state != WL_POINTER_BUTTON_STATE_PRESSED) {
    if (p->moving) p->moveOver = true;
    return;
  }
  p->pressSerial = serial;
  p->pressSeen = true;
  if (p->catching && p->pointerSurface) {
    p->catching = false;
    p->caught = true;
    p->caughtSurface = p->pointerSurface;
    p->caughtPos = p->pointerPos;
    p->caughtButton = button;
  }
}
void pointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void pointerFrame(void*, wl_pointer*) {}
void pointerAxisSource(void*, wl_pointer*, uint32_t) {}
void pointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void pointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void pointerAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}  // never: version 5
const wl_pointer_listener kPointerListener = {
    pointerEnter, pointerLeave,      pointerMotion,   pointerButton,       pointerAxis,
    pointerFrame, pointerAxisSource, pointerAxisStop, pointerAxisDiscrete, pointerAxisValue120,
};

// Our own wl_pointer on the seat SDL also listens to: the compositor sends each of a client's
// pointers every event, and a move must name the serial of the press it answers.
void seatCapabilities(void* data, wl_seat* seat, uint32_t caps) {
  auto* p = static_cast<Client::Parts*>(data);
  const bool has = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (has && !p->pointer) {
    p->pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(p->pointer, &kPointerListener, p);
  } else if (!has && p->pointer) {
    wl_pointer_destroy(p->pointer);
    p->pointer = nullptr;
  }
}
void seatName(void*, wl_seat*, const char*) {}

void placePosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
  static_cast<Client::Parts::Output*>(data)->origin = {x, y};
}
void placeSize(void*, zxdg_output_v1*, int32_t, int32_t) {}
void placeDone(void*, zxdg_output_v1*) {}
void placeName(void*, zxdg_output_v1*, const char*) {}  // never: version 1
const zxdg_output_v1_listener kPlaceListener = {placePosition, placeSize, placeDone, placeName,
                                                placeName};

void watchPlace(Client::Parts& p, Client::Parts::Output& o) {
  if (o.place || !p.xdgOutputs) return;
  o.place = zxdg_output_manager_v1_get_xdg_output(p.xdgOutputs, o.output);
  zxdg_output_v1_add_listener(o.place, &kPlaceListener, &o);
}
// Version 2 tells each output's scale.
constexpr uint32_t kOutputVersion = 2;
void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t) {}
void outputMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void outputDone(void*, wl_output*) {}
void outputScale(void* data, wl_output*, int32_t factor) {
  static_cast<Client::Parts::Output*>(data)->scale = std::max(1, int(factor));
}
void outputName(void*, wl_output*, const char*) {}  // never: version 2
const wl_output_listener kOutputListener = {outputGeometry, outputMode, outputDone,
                                            outputScale,    outputName, outputName};
const wl_seat_listener kSeatListener = {seatCapabilities, seatName};

void registryGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                    uint32_t version) {
  auto* p = static_cast<Client::Parts*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !p->compositor) {
    p->compositor = static_cast<wl_compositor*>(wl_registry_bind(
        registry, name, &wl_compositor_interface, std::min(version, kCompositorVersion)));
  } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0 && !p->subcompositor) {
    p->subcompositor = static_cast<wl_subcompositor*>(
        wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !p->shm) {
    p->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
    auto o = std::make_unique<Client::Parts::Output>();
    o->output = static_cast<wl_output*>(
        wl_registry_bind(registry, name, &wl_output_interface, std::min(version, kOutputVersion)));
    wl_output_add_listener(o->output, &kOutputListener, o.get());
    watchPlace(*p, *o);
    p->outputs.push_back(std::move(o));
  } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 && !p->xdgOutputs) {
    p->xdgOutputs = static_cast<zxdg_output_manager_v1*>(
        wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, 1));
    for (auto& o : p->outputs) watchPlace(*p, *o);
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !p->seat) {
    p->seat = static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, kSeatVersion)));
    wl_seat_add_listener(p->seat, &kSeatListener, p);
  }
}
void registryGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {registryGlobal, registryGlobalRemove};

}  // namespace

Handle handleOf(SDL_Window* window) {
  Handle h;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND) {
    h.display = info.info.wl.display;
    h.surface = info.info.wl.surface;
    h.toplevel = info.info.wl.xdg_toplevel;
  }
  return h;
}

void keepSize(Handle h, Size size) {
  if (!h.toplevel) return;
  xdg_toplevel_set_min_size(h.toplevel, size.w, size.h);
  xdg_toplevel_set_max_size(h.toplevel, size.w, size.h);
}

std::unique_ptr<Client> Client::open(wl_display* display) {
  auto p = std::make_unique<Parts>();
  p->display = display;
  p->queue = wl_display_create_queue(display);
  p->wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(p->wrapper), p->queue);
  p->registry = wl_display_get_registry(p->wrapper);
  wl_registry_add_listener(p->registry, &kRegistryListener, p.get());
  // The globals, then the seat's capabilities (its pointer).
  wl_display_roundtrip_queue(display, p->queue);
  wl_display_roundtrip_queue(display, p->queue);
  std::unique_ptr<Client> c(new Client(std::move(p)));
  if (!c->p_->compositor || !c->p_->subcompositor || !c->p_->shm) return nullptr;
  return c;
}

Client::Client(std::unique_ptr<Parts> p) : p_(std::move(p)) {}

Client::~Client() {
  for (auto& o : p_->outputs) {
    if (o->place) zxdg_output_v1_destroy(o->place);
    wl_output_destroy(o->output);
  }
  if (p_->xdgOutputs) zxdg_output_manager_v1_destroy(p_->xdgOutputs);
  if (p_->pointer) wl_pointer_destroy(p_->pointer);
  if (p_->seat) wl_seat_destroy(p_->seat);
  if (p_->shm) wl_shm_destroy(p_->shm);
  if (p_->subcompositor) wl_subcompositor_destroy(p_->subcompositor);
  if (p_->compositor) wl_compositor_destroy(p_->compositor);
  if (p_->registry) wl_registry_destroy(p_->registry);
  if (p_->wrapper) wl_proxy_wrapper_destroy(p_->wrapper);
  wl_display_flush(p_->display);
  if (p_->queue) wl_event_queue_destroy(p_->queue);
}

int Client::outputScale() {
  dispatch();
  int scale = 0;
  for (const auto& o : p_->outputs) scale = std::max(scale, o->scale);
  return scale;
}

void Client::dispatch() { wl_display_dispatch_queue_pending(p_->display, p_->queue); }

bool Client::startMove(Handle h) {
  dispatch();  // the press SDL just reported came in the same read
  if (!h.toplevel || !p_->seat || !p_->pressSeen) return false;
  xdg_toplevel_move(h.toplevel, p_->seat, p_->pressSerial);
  wl_display_flush(p_->display);
  p_->moving = true;
  p_->moveLeft = p_->moveOver = false;
  return true;
}

bool Client::moveEnded() {
  dispatch();
  if (!p_->moving || !p_->moveOver) return false;
  p_->moving = p_->moveLeft = p_->moveOver = false;
  return true;
}

void Client::catchNextPress() { p_->catching = true; }

void Client::fullScreenOn(Handle h, Point origin) {
  if (!h.toplevel) return;
  dispatch();
  wl_output* on = nullptr;
  for (const auto& o : p_->outputs)
    if (o->origin == origin) on = o->output;
  if (!on) return;  // SDL's request stands
  xdg_toplevel_set_fullscreen(h.toplevel, on);
  wl_display_flush(p_->display);
}

bool Client::takeCaughtPress(wl_surface*& surface, Point& pos, int& button) {
  dispatch();
  if (!p_->caught) return false;
  p_->caught = false;
  surface = p_->caughtSurface;
  pos = p_->caughtPos;
  // Linux input codes (BTN_LEFT, BTN_RIGHT, BTN_MIDDLE) to X and SDL button numbers.
  constexpr uint32_t kBtnLeft = 0x110;
  constexpr int kNumbers[] = {1, 3, 2};
  const uint32_t n = p_->caughtButton - kBtnLeft;
  button = n < 3 ? kNumbers[n] : 0;
  return button != 0;
}

void Client::setInputRegion(Handle h, const std::vector<Rect>& rects) {
  if (!h.surface) return;
  wl_region* region = nullptr;
  if (!rects.empty()) {
    region = wl_compositor_create_region(p_->compositor);
    for (const Rect& r : rects) wl_region_add(region, r.left, r.top, r.width(), r.height());
  }
  wl_surface_set_input_region(h.surface, region);  // nullptr: all of the surface
  if (region) wl_region_destroy(region);
  wl_surface_commit(h.surface);
  wl_display_flush(p_->display);
}

// ---------------------------------------------------------------------------------------------

namespace {

struct Buffer {
  wl_buffer* buffer = nullptr;
  uint32_t* pixels = nullptr;
  size_t bytes = 0;
  Size size;
  bool busy = false;        // the compositor holds it until its release
  bool whole = true;        // nothing of it is up to date
  std::vector<Rect> stale;  // changed since it was last shown
};

constexpr size_t kMaxBuffers = 3;
// Past this many rectangles a buffer is brought up to date whole: it is cheaper than the list.
constexpr size_t kMaxStaleRects = 64;

void bufferRelease(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }
const wl_buffer_listener kBufferListener = {bufferRelease};

void dropBuffer(Buffer& b) {
  if (b.buffer) wl_buffer_destroy(b.buffer);
  if (b.pixels) munmap(b.pixels, b.bytes);
  b = Buffer{};
}

}  // namespace

struct Frame::Parts {
  Client::Parts* client = nullptr;
  Handle h;
  // The frame shows on a surface of ours above SDL's, which holds a transparent buffer of the
  // window's size and the input region. SDL damages all of its surface whenever a frame
  // callback of its own comes back, after each commit of that surface: commits there would
  // have the compositor take in the whole window every frame.
  wl_surface* surface = nullptr;
  wl_subsurface* subsurface = nullptr;
  Buffer base;  // SDL's surface's buffer: all zero, untouched pages of a fresh memfd
  bool baseShown = false;
  std::vector<std::unique_ptr<Buffer>> buffers;
  int scale = 1;  // the buffers' pixels per pixel of the surface
  Size outlineSize;
  std::vector<Rect> outline;
  OutlineSpans inside;  // the outline's spans row by row; none: all inside

  ~Parts() {
    for (auto& b : buffers) dropBuffer(*b);
    dropBuffer(base);
    if (subsurface) wl_subsurface_destroy(subsurface);
    if (surface) wl_surface_destroy(surface);
  }

  // SDL's surface gets its transparent buffer again after a show (a new role) or a new size
  // (the window's, in the compositor's logical pixels: SDL's surface has scale 1);
  // committing it also applies our surface's place above it.
  void showBase(Size size) {
    if (baseShown && base.size == size) return;
    if (base.size != size) {
      dropBuffer(base);
      if (!makeBuffer(base, size)) return;
    }
    wl_surface_attach(h.surface, base.buffer, 0, 0);
    wl_surface_damage(h.surface, 0, 0, size.w, size.h);
    wl_surface_commit(h.surface);
    baseShown = true;
  }

  bool makeBuffer(Buffer& b, Size size) {
    const int stride = size.w * 4;
    b.bytes = size_t(stride) * size_t(size.h);
    const int fd = memfd_create("artpack-frame", MFD_CLOEXEC);
    if (fd < 0) return false;
    if (ftruncate(fd, off_t(b.bytes)) != 0) {
      close(fd);
      return false;
    }
    void* mem = mmap(nullptr, b.bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mem == MAP_FAILED) {
      close(fd);
      return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(client->shm, fd, int32_t(b.bytes));
    b.buffer = wl_shm_pool_create_buffer(pool, 0, size.w, size.h, stride, WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    b.pixels = static_cast<uint32_t*>(mem);
    b.size = size;
    b.whole = true;
    wl_buffer_add_listener(b.buffer, &kBufferListener, &b);
    return true;
  }

  // A buffer the compositor does not hold, of the frame's size.
  Buffer* freeBuffer(Size size) {
    for (auto& b : buffers)
      if (b->size != size) dropBuffer(*b);
    buffers.erase(std::remove_if(buffers.begin(), buffers.end(),
                                 [](const auto& b) { return b->buffer == nullptr; }),
                  buffers.end());
    for (int attempt = 0; attempt < 2; ++attempt) {
      for (auto& b : buffers)
        if (!b->busy) return b.get();
      if (buffers.size() < kMaxBuffers) {
        auto b = std::make_unique<Buffer>();
        if (!makeBuffer(*b, size)) return nullptr;
        buffers.push_back(std::move(b));
        return buffers.back().get();
      }
      // All held: wait for the compositor to let one go.
      if (wl_display_roundtrip_queue(client->display, client->queue) < 0) return nullptr;
    }
    return nullptr;
  }

  // Opaque inside the outline, 0 outside it (an outline of another size counts as none).
  void copy(Buffer& b, const Bitmap& frame, const Rect& r) const {
    Bitmap pixels = Bitmap::view(b.pixels, b.size.w, b.size.h);
    copyInsideOutline(frame, {0, 0}, r, inside, pixels);
  }
};

Frame::Frame(Client& client, Handle h, int scale) : p_(std::make_unique<Parts>()) {
  Parts& p = *p_;
  p.client = &client.parts();
  p.h = h;
  p.scale = std::max(1, scale);
  if (!h.surface) return;
  p.surface = wl_compositor_create_surface(p.client->compositor);
  wl_surface_set_buffer_scale(p.surface, p.scale);
  p.subsurface = wl_subcompositor_get_subsurface(p.client->subcompositor, p.surface, h.surface);
  wl_subsurface_set_position(p.subsurface, 0, 0);
  wl_subsurface_set_desync(p.subsurface);  // our commits show at once, SDL's surface's or not
  // No input here: the pointer goes through to SDL's surface (the outline's region there).
  wl_region* none = wl_compositor_create_region(p.client->compositor);
  wl_surface_set_input_region(p.surface, none);
  wl_region_destroy(none);
}

Frame::~Frame() = default;

void Frame::setOutline(Size size, const std::vector<Rect>& rects) {
  if (size == p_->outlineSize && rects == p_->outline) return;
  p_->outlineSize = size;
  p_->outline = rects;
  p_->inside = OutlineSpans(size, rects);
  forget();
}

void Frame::forget() {
  for (auto& b : p_->buffers) b->whole = true;
  p_->baseShown = false;
}

void Frame::present(const Bitmap& frame, const std::vector<Rect>& dirty) {
  Parts& p = *p_;
  if (!p.surface || frame.empty()) return;
  const Size size{frame.width(), frame.height()};
  Buffer* b = p.freeBuffer(size);
  if (!b) return;
  const Rect all = frame.bounds();
  // Bring the buffer up to date: what changed since it was last shown, and this frame's part.
  if (b->whole) {
    p.copy(*b, frame, all);
  } else {
    // What this frame changes is copied below: of the rest, only what it leaves alone.
    for (const Rect& r : cutAway(b->stale, dirty)) p.copy(*b, frame, r.intersect(all));
    for (const Rect& d : dirty)
      if (const Rect r = d.intersect(all); !r.empty()) p.copy(*b, frame, r);
  }
  b->whole = false;
  b->stale.clear();
  for (auto& other : p.buffers) {
    if (other.get() == b || other->whole) continue;
    other->stale.insert(other->stale.end(), dirty.begin(), dirty.end());
    if (other->stale.size() > kMaxStaleRects) {
      other->whole = true;
      other->stale.clear();
    }
  }
  wl_surface_attach(p.surface, b->buffer, 0, 0);
  const bool byBuffer = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(p.surface)) >=
                        kCompositorVersion;
  for (const Rect& d : dirty) {
    const Rect r = d.intersect(all);
    if (r.empty()) continue;
    if (byBuffer) {
      wl_surface_damage_buffer(p.surface, r.left, r.top, r.width(), r.height());
    } else {
      const Rect s = toLogicalCovering(r, p.scale);
      wl_surface_damage(p.surface, s.left, s.top, s.width(), s.height());
    }
  }
  wl_surface_commit(p.surface);
  b->busy = true;
  p.showBase({size.w / p.scale, size.h / p.scale});
  wl_display_flush(p.client->display);
}

}  // namespace tk::wl
