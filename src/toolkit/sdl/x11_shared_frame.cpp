#include "toolkit/sdl/x11_shared_frame.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

namespace tk::x11 {

struct SharedFrame::Parts {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
  bool attached = false;

  ~Parts() {
    if (attached) XShmDetach(display, &shm);
    if (image) {
      image->data = nullptr;  // the shared memory is not Xlib's to free
      XDestroyImage(image);
    }
    if (shm.shmaddr && shm.shmaddr != reinterpret_cast<char*>(-1)) shmdt(shm.shmaddr);
    if (gc) XFreeGC(display, gc);
    if (attached) XFlush(display);
  }
};

namespace {

// A display reached over the network shares no memory with us; only local ones are tried.
bool displayIsLocal(Display* d) {
  const char* name = DisplayString(d);
  return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

bool attachFailed = false;
int noteAttachError(Display*, XErrorEvent*) {
  attachFailed = true;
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
  if (attrs.depth != 24 || v->red_mask != 0xff0000 || v->green_mask != 0xff00 || v->blue_mask != 0xff)
    return nullptr;

  auto p = std::make_unique<Parts>();
  p->display = d;
  p->window = h.window;
  p->image = XShmCreateImage(d, attrs.visual, unsigned(attrs.depth), ZPixmap, nullptr, &p->shm,
                             unsigned(size.w), unsigned(size.h));
  if (!p->image) return nullptr;
  // Our pixels are native 0x00RRGGBB words in rows without padding.
  const bool nativeOrder = (ImageByteOrder(d) == LSBFirst) == (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
  if (p->image->bits_per_pixel != 32 || p->image->bytes_per_line != size.w * 4 || !nativeOrder)
    return nullptr;
  p->shm.shmid = shmget(IPC_PRIVATE, size_t(p->image->bytes_per_line) * size.h, IPC_CREAT | 0600);
  if (p->shm.shmid < 0) return nullptr;
  p->shm.shmaddr = static_cast<char*>(shmat(p->shm.shmid, nullptr, 0));
  if (p->shm.shmaddr == reinterpret_cast<char*>(-1)) {
    shmctl(p->shm.shmid, IPC_RMID, nullptr);
    return nullptr;
  }
  p->image->data = p->shm.shmaddr;
  p->shm.readOnly = False;
  // The server may refuse the memory; that shows only as an error, which we wait for here.
  XSync(d, False);
  attachFailed = false;
  auto* previous = XSetErrorHandler(noteAttachError);
  const bool sent = XShmAttach(d, &p->shm);
  XSync(d, False);
  XSetErrorHandler(previous);
  // Marked for removal now: it goes when both sides have let go, also after a crash.
  shmctl(p->shm.shmid, IPC_RMID, nullptr);
  if (!sent || attachFailed) return nullptr;
  p->attached = true;
  p->gc = XCreateGC(d, h.window, 0, nullptr);
  if (!p->gc) return nullptr;
  return std::unique_ptr<SharedFrame>(new SharedFrame(std::move(p), size));
}

SharedFrame::SharedFrame(std::unique_ptr<Parts> parts, Size size)
    : parts_(std::move(parts)), size_(size) {
  view_ = Bitmap::view(reinterpret_cast<Color*>(parts_->shm.shmaddr), size.w, size.h);
}

SharedFrame::~SharedFrame() = default;

void SharedFrame::put(const std::vector<Rect>& rects) {
  Parts& p = *parts_;
  for (const Rect& r : rects) {
    const Rect c = r.intersect({0, 0, size_.w, size_.h});
    if (c.empty()) continue;
    XShmPutImage(p.display, p.window, p.gc, p.image, c.left, c.top, c.left, c.top,
                 unsigned(c.width()), unsigned(c.height()), False);
  }
  XFlush(p.display);
}

}  // namespace tk::x11
