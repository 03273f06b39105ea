#include "toolkit/sdl/x11_shared_frame.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <cstring>

#include "toolkit/dirty_region.h"

namespace tk::x11 {

struct SharedFrame::Parts {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  Pixmap pixmap = 0;  // the same memory as a pixmap of the server's, where it offers them
  XShmSegmentInfo shm{};
  bool attached = false;
  bool gcClipped = false;        // the GC holds a list of clip rectangles
  std::vector<XRectangle> clip;  // the copy's clip, kept between frames: its memory is reused
  // Enlarging on the server: the pixmap and the window as RENDER pictures, the pixmap's with
  // the scale's transform and the nearest filter. Tried once.
  bool renderTried = false;
  Picture from = 0;
  Picture to = 0;
  int renderScale = 0;

  // What the server holds for it.
  void forgetDisplay() {
    if (!display) return;
    if (from) XRenderFreePicture(display, from);
    if (to) XRenderFreePicture(display, to);
    from = to = 0;
    if (pixmap) XFreePixmap(display, pixmap);
    if (attached) XShmDetach(display, &shm);
    if (gc) XFreeGC(display, gc);
    if (attached) XFlush(display);
    pixmap = 0;
    gc = nullptr;
    attached = false;
    display = nullptr;
  }

  ~Parts() {
    forgetDisplay();
    if (image) {
      image->data = nullptr;  // the shared memory is not Xlib's to free
      XDestroyImage(image);
    }
    if (shm.shmaddr && shm.shmaddr != reinterpret_cast<char*>(-1)) shmdt(shm.shmaddr);
  }
};

namespace {

// A display reached over the network shares no memory with us; only local ones are tried.
bool displayIsLocal(Display* d) {
  const char* name = DisplayString(d);
  return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

bool requestFailed = false;
int noteError(Display*, XErrorEvent*) {
  requestFailed = true;
  return 0;
}

// Sends what `request` asks and waits for the server's answer: false when it refused.
template <class F>
bool acceptedBy(Display* d, F&& request) {
  XSync(d, False);
  requestFailed = false;
  auto* previous = XSetErrorHandler(noteError);
  const bool sent = request();
  XSync(d, False);
  XSetErrorHandler(previous);
  return sent && !requestFailed;
}

// The server's pixmap over our memory: one copy request with a list of rectangles replaces a
// picture upload per rectangle, and the server touches only the changed pixels.
Pixmap sharedPixmap(Display* d, Window w, XShmSegmentInfo& shm, Size size) {
  int major = 0, minor = 0;
  Bool pixmaps = False;
  if (!XShmQueryVersion(d, &major, &minor, &pixmaps) || !pixmaps || XShmPixmapFormat(d) != ZPixmap)
    return 0;
  Pixmap pixmap = 0;
  const bool made = acceptedBy(d, [&] {
    pixmap = XShmCreatePixmap(d, w, shm.shmaddr, &shm, unsigned(size.w), unsigned(size.h), 24);
    return pixmap != 0;
  });
  if (made) return pixmap;
  if (pixmap) XFreePixmap(d, pixmap);
  return 0;
}

}  // namespace

std::unique_ptr<SharedFrame> SharedFrame::create(Handle h, Size size) {
  auto* d = static_cast<Display*>(h.display);
  if (!d || !h.window || size.w <= 0 || size.h <= 0 || !displayIsLocal(d) || !XShmQueryExtension(d))
    return nullptr;
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(d, h.window, &attrs)) return nullptr;
  const Visual* v = attrs.visual;
  if (attrs.depth != 24 || v->red_mask != 0xff0000 || v->green_mask != 0xff00 ||
      v->blue_mask != 0xff)
    return nullptr;

  auto p = std::make_unique<Parts>();
  p->display = d;
  p->window = h.window;
  p->image = XShmCreateImage(d, attrs.visual, unsigned(attrs.depth), ZPixmap, nullptr, &p->shm,
                             unsigned(size.w), unsigned(size.h));
  if (!p->image) return nullptr;
  // Our pixels are native 0x00RRGGBB words in rows without padding.
  const bool nativeOrder = (ImageByteOrder(d) == LSBFirst) ==
                           (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
  if (p->image->bits_per_pixel != 32 || p->image->bytes_per_line != size.w * 4 || !nativeOrder)
    return nullptr;
  p->shm.shmid = shmget(IPC_PRIVATE, size_t(p->image->bytes_per_line) * size.h, IPC_CREAT | 0600);
  if (p->shm.shmid < 0) return nullptr;
  p->shm.shmaddr = static_cast<char*>(shmat(p->shm.shmid, nullptr, 0));
  if (p->shm.shmaddr == reinterpret_cast<char*>(-1)) {
    shmctl(p->shm.shmid, IPC_RMID, nullptr);
    return nullptr;
  }
  // All of it is composed at once when the window first shows: one call faults it in, far
  // cheaper than a fault every 4 KiB on the way.
#ifdef MADV_POPULATE_WRITE
  madvise(p->shm.shmaddr, size_t(p->image->bytes_per_line) * size_t(size.h), MADV_POPULATE_WRITE);
#endif
  p->image->data = p->shm.shmaddr;
  p->shm.readOnly = False;
  // The server may refuse the memory; that shows only as an error, which we wait for here.
  const bool attached = acceptedBy(d, [&] { return XShmAttach(d, &p->shm) != 0; });
  // Marked for removal now: it goes when both sides have let go, also after a crash.
  shmctl(p->shm.shmid, IPC_RMID, nullptr);
  if (!attached) return nullptr;
  p->attached = true;
  p->pixmap = sharedPixmap(d, h.window, p->shm, size);
  // Copies from the pixmap would otherwise answer each with an event.
  XGCValues values{};
  values.graphics_exposures = False;
  p->gc = XCreateGC(d, h.window, GCGraphicsExposures, &values);
  if (!p->gc) return nullptr;
  return std::unique_ptr<SharedFrame>(new SharedFrame(std::move(p), size));
}

SharedFrame::SharedFrame(std::unique_ptr<Parts> parts, Size size)
    : parts_(std::move(parts)), size_(size) {
  view_ = Bitmap::view(reinterpret_cast<Color*>(parts_->shm.shmaddr), size.w, size.h);
}

SharedFrame::~SharedFrame() = default;

void SharedFrame::forgetDisplay() { parts_->forgetDisplay(); }

void SharedFrame::put(const std::vector<Rect>& rects, Point at) {
  Parts& p = *parts_;
  if (!p.display) return;
  const Rect placed = Rect::fromSize(at.x, at.y, size_.w, size_.h);
  if (p.pixmap) {
    std::vector<XRectangle>& clip = p.clip;
    clip.clear();
    Rect all;
    for (const Rect& r : rects) {
      const Rect c = r.intersect(placed);
      if (c.empty()) continue;
      clip.push_back({short(c.left), short(c.top), static_cast<unsigned short>(c.width()),
                      static_cast<unsigned short>(c.height())});
      all = all.empty() ? c : all.unite(c);
    }
    if (clip.empty()) return;
    // One rectangle (the analyser alone, most frames with a picture shown) is a plain copy:
    // a clip list changed every frame costs the server a new region and a GC check each time.
    if (clip.size() == 1 && p.gcClipped) XSetClipMask(p.display, p.gc, None);
    if (clip.size() > 1)
      XSetClipRectangles(p.display, p.gc, 0, 0, clip.data(), int(clip.size()), Unsorted);
    p.gcClipped = clip.size() > 1;
    XCopyArea(p.display, p.pixmap, p.window, p.gc, all.left - at.x, all.top - at.y,
              unsigned(all.width()), unsigned(all.height()), all.left, all.top);
  } else {
    DirtyRegion upload = DirtyRegion::forUpload();
    for (const Rect& r : rects) upload.add(r.intersect(placed));
    for (const Rect& c : upload.rects())
      XShmPutImage(p.display, p.window, p.gc, p.image, c.left - at.x, c.top - at.y, c.left, c.top,
                   unsigned(c.width()), unsigned(c.height()), False);
  }
}

bool SharedFrame::scalesOnServer() {
  Parts& p = *parts_;
  if (p.renderTried) return p.from != 0;
  p.renderTried = true;
  if (!p.display || !p.pixmap) return false;
  int event = 0, error = 0, major = 0, minor = 0;
  // Transforms and filters came with RENDER 0.6.
  if (!XRenderQueryExtension(p.display, &event, &error) ||
      !XRenderQueryVersion(p.display, &major, &minor) || (major == 0 && minor < 6))
    return false;
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(p.display, p.window, &attrs)) return false;
  XRenderPictFormat* windowFormat = XRenderFindVisualFormat(p.display, attrs.visual);
  XRenderPictFormat* pixmapFormat = XRenderFindStandardFormat(p.display, PictStandardRGB24);
  if (!windowFormat || !pixmapFormat) return false;
  const bool made = acceptedBy(p.display, [&] {
    p.from = XRenderCreatePicture(p.display, p.pixmap, pixmapFormat, 0, nullptr);
    p.to = XRenderCreatePicture(p.display, p.window, windowFormat, 0, nullptr);
    XRenderSetPictureFilter(p.display, p.from, FilterNearest, nullptr, 0);
    return p.from && p.to;
  });
  if (made) return true;
  if (p.from) XRenderFreePicture(p.display, p.from);
  if (p.to) XRenderFreePicture(p.display, p.to);
  p.from = p.to = 0;
  return false;
}

bool SharedFrame::putScaled(const std::vector<Rect>& rects, int scale, Point at) {
  Parts& p = *parts_;
  if (!p.display || !scalesOnServer()) return false;
  if (p.renderScale != scale) {
    // Window pixels to ours: each of ours covers scale x scale of the window's, and the
    // nearest filter samples each window pixel's centre in the one it lies in.
    XTransform t{};
    t.matrix[0][0] = XDoubleToFixed(1.0 / scale);
    t.matrix[1][1] = XDoubleToFixed(1.0 / scale);
    t.matrix[2][2] = XDoubleToFixed(1.0);
    XRenderSetPictureTransform(p.display, p.from, &t);
    p.renderScale = scale;
  }
  const Rect placed = Rect::fromSize(at.x, at.y, size_.w, size_.h);
  for (const Rect& r : rects) {
    const Rect c = r.intersect(placed);
    if (c.empty()) continue;
    // In the window's pixels; the source point is taken through the transform.
    const int x = c.left * scale, y = c.top * scale;
    XRenderComposite(p.display, PictOpSrc, p.from, None, p.to, x - at.x * scale, y - at.y * scale,
                     0, 0, x, y, unsigned(c.width() * scale), unsigned(c.height() * scale));
  }
  return true;
}

}  // namespace tk::x11
