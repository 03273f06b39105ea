/* The anchor of bench/idle_cost.py --wayland: the SDL anchor's work (anchor.cpp) done by a bare
 * Wayland client, since SDL 2.26 has a window surface on Wayland only through GL on the software
 * rasteriser there. An xdg toplevel of the main window's size, titled "anchor", shows a first
 * frame over all of it and then redraws the whole 466 x 273 preview area every 10 ms, one colour
 * a row changing every frame, exactly as the SDL anchor does: into a wl_shm buffer (XRGB8888,
 * opaque, as the SDL window is), damaged by that rectangle alone and committed. It is paced by
 * its own clock, not by frame callbacks, as the SDL anchor is (its timer never waits for the
 * display). A buffer the compositor still holds is not drawn on: the next free one of up to
 * three is, each made with the first frame in all of it, so each frame fills the box once.
 * No audio. Runs until closed or killed.
 *   wayland_anchor        (its place: the compositor's; the bench moves it with swaymsg)
 * ARTPACK_SCALE=N, as the presenter is measured at: every size N times, the same device pixels.
 * WAYLAND_ANCHOR_BUFFER_SCALE=K beside it (an output of scale K): the buffers are given that
 * scale, so the window is N / K times the main window's logical size, drawn in device pixels.
 * Frames missed while the process was stopped are dropped, not drawn in a burst. */
#define _GNU_SOURCE
#include <errno.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"

enum { kIntervalMs = 10, kMaxBuffers = 3 };

static int scale_asked(const char* name) {
  const char* s = getenv(name);
  const int n = s ? atoi(s) : 1;
  return n >= 1 ? n : 1;
}

struct box {
  int x, y, w, h;
};

struct buffer {
  struct wl_buffer* buffer;
  uint32_t* pixels;
  int busy;
};

struct anchor {
  struct wl_compositor* compositor;
  struct wl_shm* shm;
  struct xdg_wm_base* wm;
  int width, height;
  struct box box;
  struct buffer buffers[kMaxBuffers];
  int count;
  int configured, closed;
};

static uint64_t now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (uint64_t)t.tv_sec * 1000u + (uint64_t)t.tv_nsec / 1000000u;
}

/* As cheap as a redraw gets: one colour a row, changing every frame (the SDL anchor's fill). */
static void fill(const struct anchor* a, uint32_t* pixels, struct box r, int frame) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    uint32_t* row = pixels + (size_t)y * (size_t)a->width;
    const uint32_t c = 0xFF000000u | (uint32_t)(uint8_t)(y + frame) << 16 |
                       (uint32_t)(uint8_t)y << 8 | 96u;
    for (int x = r.x; x < r.x + r.w; ++x) row[x] = c;
  }
}

static void buffer_release(void* data, struct wl_buffer* b) {
  (void)b;
  ((struct buffer*)data)->busy = 0;
}
static const struct wl_buffer_listener buffer_listener = {buffer_release};

static int make_buffer(struct anchor* a, struct buffer* b) {
  const int stride = a->width * 4;
  const size_t bytes = (size_t)stride * (size_t)a->height;
  const int fd = memfd_create("anchor", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, (off_t)bytes) != 0) return 0;
  void* mem = mmap(NULL, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (mem == MAP_FAILED) {
    close(fd);
    return 0;
  }
  struct wl_shm_pool* pool = wl_shm_create_pool(a->shm, fd, (int32_t)bytes);
  b->buffer = wl_shm_pool_create_buffer(pool, 0, a->width, a->height, stride,
                                        WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  b->pixels = mem;
  b->busy = 0;
  wl_buffer_add_listener(b->buffer, &buffer_listener, b);
  const struct box all = {0, 0, a->width, a->height};
  fill(a, b->pixels, all, 0);
  return 1;
}

/* A buffer the compositor does not hold; a new one while fewer than three are made. */
static struct buffer* free_buffer(struct anchor* a) {
  for (int i = 0; i < a->count; ++i)
    if (!a->buffers[i].busy) return &a->buffers[i];
  if (a->count < kMaxBuffers && make_buffer(a, &a->buffers[a->count])) return &a->buffers[a->count++];
  return NULL;
}

static void wm_ping(void* data, struct xdg_wm_base* wm, uint32_t serial) {
  (void)data;
  xdg_wm_base_pong(wm, serial);
}
static const struct xdg_wm_base_listener wm_listener = {wm_ping};

static void surface_configure(void* data, struct xdg_surface* s, uint32_t serial) {
  xdg_surface_ack_configure(s, serial);
  ((struct anchor*)data)->configured = 1;
}
static const struct xdg_surface_listener surface_listener = {surface_configure};

static void toplevel_configure(void* data, struct xdg_toplevel* t, int32_t w, int32_t h,
                               struct wl_array* states) {
  (void)data, (void)t, (void)w, (void)h, (void)states;  // one size, ours
}
static void toplevel_close(void* data, struct xdg_toplevel* t) {
  (void)t;
  ((struct anchor*)data)->closed = 1;
}
static void toplevel_bounds(void* data, struct xdg_toplevel* t, int32_t w, int32_t h) {
  (void)data, (void)t, (void)w, (void)h;  // never: version 1
}
static void toplevel_capabilities(void* data, struct xdg_toplevel* t, struct wl_array* caps) {
  (void)data, (void)t, (void)caps;  // never: version 1
}
static const struct xdg_toplevel_listener toplevel_listener = {
    toplevel_configure, toplevel_close, toplevel_bounds, toplevel_capabilities};

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
  struct anchor* a = data;
  if (strcmp(interface, wl_compositor_interface.name) == 0)
    a->compositor = wl_registry_bind(registry, name, &wl_compositor_interface,
                                     version < 4 ? version : 4);
  else if (strcmp(interface, wl_shm_interface.name) == 0)
    a->shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
  else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
    a->wm = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
}
static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data, (void)registry, (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

/* Reads and dispatches what the compositor sent, waiting at most `timeout` ms for it. */
static int wait_events(struct wl_display* display, int timeout) {
  while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
  if (wl_display_flush(display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display);
    return -1;
  }
  struct pollfd p = {wl_display_get_fd(display), POLLIN, 0};
  if (poll(&p, 1, timeout) > 0 && (p.revents & POLLIN)) {
    if (wl_display_read_events(display) < 0) return -1;
  } else {
    wl_display_cancel_read(display);
  }
  return wl_display_dispatch_pending(display);
}

int main(void) {
  struct anchor a = {0};
  const int scale = scale_asked("ARTPACK_SCALE");
  const int buffer_scale = scale_asked("WAYLAND_ANCHOR_BUFFER_SCALE");
  a.width = 800 * scale;
  a.height = 599 * scale;
  a.box = (struct box){157 * scale, 200 * scale, 466 * scale, 273 * scale};
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) {
    fprintf(stderr, "anchor: no Wayland display\n");
    return 1;
  }
  wl_registry_add_listener(wl_display_get_registry(display), &registry_listener, &a);
  wl_display_roundtrip(display);
  if (!a.compositor || !a.shm || !a.wm) {
    fprintf(stderr, "anchor: the compositor lacks wl_shm or xdg-shell\n");
    return 1;
  }
  xdg_wm_base_add_listener(a.wm, &wm_listener, NULL);
  struct wl_surface* surface = wl_compositor_create_surface(a.compositor);
  struct xdg_surface* xs = xdg_wm_base_get_xdg_surface(a.wm, surface);
  xdg_surface_add_listener(xs, &surface_listener, &a);
  struct xdg_toplevel* top = xdg_surface_get_toplevel(xs);
  xdg_toplevel_add_listener(top, &toplevel_listener, &a);
  xdg_toplevel_set_title(top, "anchor");
  xdg_toplevel_set_min_size(top, a.width / buffer_scale, a.height / buffer_scale);
  xdg_toplevel_set_max_size(top, a.width / buffer_scale, a.height / buffer_scale);
  if (buffer_scale > 1) wl_surface_set_buffer_scale(surface, buffer_scale);
  wl_surface_commit(surface);
  while (!a.configured && !a.closed)
    if (wl_display_dispatch(display) < 0) return 1;

  struct buffer* b = free_buffer(&a);
  if (!b) return 1;
  wl_surface_attach(surface, b->buffer, 0, 0);
  wl_surface_damage_buffer(surface, 0, 0, a.width, a.height);
  wl_surface_commit(surface);
  b->busy = 1;

  int frame = 0;
  uint64_t next = now_ms() + kIntervalMs;
  while (!a.closed) {
    const uint64_t now = now_ms();
    if (wait_events(display, now < next ? (int)(next - now) : 0) < 0) break;
    if (now_ms() < next) continue;
    next += kIntervalMs;
    if (now_ms() >= next) next = now_ms() + kIntervalMs;  // after a stall
    ++frame;
    b = free_buffer(&a);
    if (!b) continue;  // all three held: this frame is dropped
    fill(&a, b->pixels, a.box, frame);
    wl_surface_attach(surface, b->buffer, 0, 0);
    wl_surface_damage_buffer(surface, a.box.x, a.box.y, a.box.w, a.box.h);
    wl_surface_commit(surface);
    b->busy = 1;
    wl_display_flush(display);
  }
  wl_display_disconnect(display);
  return 0;
}
