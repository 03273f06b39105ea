#include "toolkit/sdl/x11_window.h"

#include <string>
#include <string_view>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace tk::x11 {
namespace {

Display* dpy(void* d) { return static_cast<Display*>(d); }

struct XFreeDeleter {
  void operator()(unsigned char* data) const { XFree(data); }
};
using XDataPtr = std::unique_ptr<unsigned char, XFreeDeleter>;

int onXError(Display* d, XErrorEvent* e) {
  // A burst of errors (a window destroyed under a move, say) should not flood stderr.
  static int reported = 0;
  if (reported++ < 10) {
    char text[160] = {0};
    XGetErrorText(d, e->error_code, text, sizeof text - 1);
    std::fprintf(stderr, "kryla-artpack: X error ignored: %s (request %d.%d, resource 0x%lx)\n",
                 text, e->request_code, e->minor_code, e->resourceid);
  }
  return 0;
}

// Reads a 32-bit list property; empty when missing or of another type.
std::vector<unsigned long> readList(Display* d, Window w, const char* name, Atom type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  Atom prop = XInternAtom(d, name, False);
  if (XGetWindowProperty(d, w, prop, 0, 4096, False, type, &actualType, &format, &count, &after,
                         &data) != Success)
    return out;
  const XDataPtr owned(data);
  if (owned && actualType == type && format == 32) {
    auto* values = reinterpret_cast<unsigned long*>(data);  // Xlib widens format 32 to long
    out.assign(values, values + count);
  }
  return out;
}

}  // namespace

void installErrorHandler() { XSetErrorHandler(onXError); }

ShapeSupport queryShapeSupport(void* display) {
  ShapeSupport s;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XShapeQueryExtension(dpy(display), &eventBase, &errorBase)) return s;
  s.bounding = true;
  if (XShapeQueryVersion(dpy(display), &major, &minor))
    s.input = major > 1 || (major == 1 && minor >= 1);
  return s;
}

void applyShape(Handle h, const std::vector<Rect>& rects, ShapeSupport support) {
  Display* d = dpy(h.display);
  if (!support.bounding) return;
  std::vector<int> kinds = {ShapeBounding};
  if (support.input) kinds.push_back(ShapeInput);
  if (rects.empty()) {
    for (int kind : kinds) XShapeCombineMask(d, h.window, kind, 0, 0, 0 /* None */, ShapeSet);
  } else {
    std::vector<XRectangle> xr;
    xr.reserve(rects.size());
    for (const Rect& r : rects)
      if (!r.empty())
        xr.push_back(
            {short(r.left), short(r.top), (unsigned short)r.width(), (unsigned short)r.height()});
    for (int kind : kinds)
      XShapeCombineRectangles(d, h.window, kind, 0, 0, xr.data(), int(xr.size()), ShapeSet,
                              Unsorted);
  }
  XFlush(d);
}

void markUndecorated(Handle h) {
  Display* d = dpy(h.display);
  if (!d || !h.window) return;
  // The Motif hints: flags (2: decorations given), functions, decorations (0: none), input
  // mode, status.
  const long hints[5] = {2, 0, 0, 0, 0};
  const Atom prop = XInternAtom(d, "_MOTIF_WM_HINTS", False);
  XChangeProperty(d, h.window, prop, prop, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
  // Where no window manager had defined these hints yet, SDL marks a borderless window as
  // transient for the root instead: a window manager then keeps it above every other window
  // of the program, the full-screen ones included.
  Window root = DefaultRootWindow(d);
  auto owner = readList(d, h.window, "WM_TRANSIENT_FOR", XA_WINDOW);
  if (!owner.empty() && owner[0] == root) XDeleteProperty(d, h.window, XA_WM_TRANSIENT_FOR);
  XFlush(d);
}

namespace {

// True when an EWMH window manager runs now and announces `feature`.
bool wmSupports(Display* d, const char* feature) {
  Window root = DefaultRootWindow(d);
  auto check = readList(d, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.empty()) return false;
  // A window manager that died leaves the root property behind: its check window must still
  // exist and point at itself.
  auto self = readList(d, Window(check[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (self.empty() || self[0] != check[0]) return false;
  Atom wanted = XInternAtom(d, feature, False);
  for (unsigned long atom : readList(d, root, "_NET_SUPPORTED", XA_ATOM))
    if (atom == wanted) return true;
  return false;
}

}  // namespace

namespace {

// Window managers whose interactive move we do not use, though they offer one (matched by the
// start of the name they give themselves):
// - Fluxbox 1.3 starts every move after the first from a stale idea of where the window is:
//   the window jumps a few pixels at each press, and the skin's drag creeps off the pointer;
// - IceWM 3.3 ignores _NET_WM_MOVERESIZE_CANCEL: a move whose release came before it took the
//   pointer (a quick tap) would follow the bare pointer until the next click.
constexpr std::string_view kOwnMoveUnder[] = {"Fluxbox", "IceWM"};

std::string wmName(Display* d) {
  auto check = readList(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.empty()) return {};
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(d, Window(check[0]), XInternAtom(d, "_NET_WM_NAME", False), 0, 64, False,
                         XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 8)
    name.assign(reinterpret_cast<const char*>(data), count);
  if (data) XFree(data);
  return name;
}

}  // namespace

bool wmSupportsMoveResize(void* display) { return wmSupports(dpy(display), "_NET_WM_MOVERESIZE"); }

bool wmMoveTrusted(void* display) {
  const std::string name = wmName(dpy(display));
  for (std::string_view own : kOwnMoveUnder)
    if (std::string_view(name).substr(0, own.size()) == own) return false;
  return true;
}

bool markFullScreen(Handle h) {
  Display* d = dpy(h.display);
  if (!d || !h.window || !wmSupports(d, "_NET_WM_STATE_FULLSCREEN")) return false;
  // The window is not mapped yet: it may set the property itself, the window manager reads it
  // when the window is mapped (and drops it when the window is withdrawn).
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  const long full = long(XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False));
  XChangeProperty(d, h.window, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&full), 1);
  XFlush(d);
  return true;
}

void askWmToActivate(Handle h) {
  Display* d = dpy(h.display);
  if (!d || !h.window || !wmSupports(d, "_NET_ACTIVE_WINDOW")) return;
  constexpr long kSourcePager = 2;  // a direct request of the user's, not to be refused
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = h.window;
  ev.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = kSourcePager;
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &ev);
  XFlush(d);
}

void watchVisibility(Handle h) {
  XWindowAttributes attrs;
  if (!h.window || !XGetWindowAttributes(dpy(h.display), h.window, &attrs)) return;
  XSelectInput(dpy(h.display), h.window, attrs.your_event_mask | VisibilityChangeMask);
}

bool visibilityChange(const void* xevent, unsigned long& window, bool& fullyCovered) {
  const auto* e = static_cast<const XEvent*>(xevent);
  if (e->type != VisibilityNotify) return false;
  window = e->xvisibility.window;
  fullyCovered = e->xvisibility.state == VisibilityFullyObscured;
  return true;
}

bool waitForInput(void* display, int timeoutMs, pollfd* extra, size_t n) {
  auto* d = static_cast<Display*>(display);
  sendPendingOutput(d);
  if (XEventsQueued(d, QueuedAlready) > 0) return true;  // read already, with some reply
  n = std::min(n, kMaxExtraFds);
  std::array<pollfd, kMaxExtraFds + 1> fds{};
  fds[0] = {ConnectionNumber(d), POLLIN, 0};
  std::copy(extra, extra + n, fds.begin() + 1);
  // Readable, broken or interrupted by a signal (SDL turns SIGINT and SIGTERM into a quit
  // when asked next): SDL has to look.
  const int r = poll(fds.data(), n + 1, timeoutMs);
  for (size_t i = 0; i < n; ++i) extra[i].revents = fds[i + 1].revents;
  return r != 0;
}

bool queryPointer(void* display, PointerState& out) {
  Display* d = dpy(display);
  Window rootRet = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(d, DefaultRootWindow(d), &rootRet, &child, &rx, &ry, &wx, &wy, &mask))
    return false;
  out.root = {rx, ry};
  out.anyButton = (mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask));
  out.buttons = 0;
  for (unsigned n = 1; n <= 5; ++n)
    if (mask & (Button1Mask << (n - 1))) out.buttons |= 1u << n;
  return true;
}

unsigned long inputFocus(void* display) {
  Window w = 0;
  int revert = 0;
  XGetInputFocus(dpy(display), &w, &revert);
  return w == PointerRoot ? 0 : w;
}

namespace {

void sendMoveResize(Display* d, Window w, Point root, long action, int button) {
  constexpr long kSourceApplication = 1;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = XInternAtom(d, "_NET_WM_MOVERESIZE", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = root.x;
  ev.xclient.data.l[1] = root.y;
  ev.xclient.data.l[2] = action;
  ev.xclient.data.l[3] = button;
  ev.xclient.data.l[4] = kSourceApplication;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &ev);
  XFlush(d);
}

}  // namespace

void startWmMove(Handle h, Point rootPress, int button) {
  Display* d = dpy(h.display);
  constexpr long kMove = 8;  // _NET_WM_MOVERESIZE_MOVE
  XUngrabPointer(d, CurrentTime);
  sendMoveResize(d, h.window, rootPress, kMove, button);
}

void cancelWmMove(Handle h, Point root, int button) {
  constexpr long kCancel = 11;  // _NET_WM_MOVERESIZE_CANCEL
  sendMoveResize(dpy(h.display), h.window, root, kCancel, button);
}

void sendButtonRelease(Handle h, Point rootPos, Point windowPos, int button) {
  Display* d = dpy(h.display);
  XEvent ev{};
  ev.xbutton.type = ButtonRelease;
  ev.xbutton.display = d;
  ev.xbutton.window = h.window;
  ev.xbutton.root = DefaultRootWindow(d);
  ev.xbutton.time = CurrentTime;
  ev.xbutton.x = windowPos.x;
  ev.xbutton.y = windowPos.y;
  ev.xbutton.x_root = rootPos.x;
  ev.xbutton.y_root = rootPos.y;
  ev.xbutton.state = Button1Mask << (button - 1);
  ev.xbutton.button = button;
  ev.xbutton.same_screen = True;
  XSendEvent(d, h.window, False, ButtonReleaseMask, &ev);
  XFlush(d);
}

bool windowAlive(Handle h) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(dpy(h.display), h.window, &attributes) != 0;
}

void queueUnmapNotify(Handle h) {
  XEvent ev{};
  ev.xunmap.type = UnmapNotify;
  ev.xunmap.display = dpy(h.display);
  ev.xunmap.event = h.window;
  ev.xunmap.window = h.window;
  XPutBackEvent(dpy(h.display), &ev);
}

bool windowOrigin(Handle h, Point& out) {
  Display* d = dpy(h.display);
  Window child = 0;
  int x = 0, y = 0;
  if (!XTranslateCoordinates(d, h.window, DefaultRootWindow(d), 0, 0, &x, &y, &child)) return false;
  out = {x, y};
  return true;
}

std::string resourceDatabase(void* display) {
  // Xlib read the property when the display was opened; this asks the server nothing.
  const char* db = display ? XResourceManagerString(dpy(display)) : nullptr;
  return db ? std::string(db) : std::string();
}

}  // namespace tk::x11
