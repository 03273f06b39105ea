// Asks the X server what a test needs to know about windows, the pointer and the cursor, for
// the SDL backend's X11 tests. One question per run:
//   x11probe shape WINDOW bounding|input   rectangles of the window's shape, one "x y w h" a line
//   x11probe geometry WINDOW               "x y w h mapped" (position on the root window)
//   x11probe cursor                        "w h xhot yhot" then h rows of w ARGB hex words
//   x11probe focus                         the window that has the keyboard focus
//   x11probe setfocus WINDOW|none|root     gives the keyboard focus away, as a user or a stray
//                                          client may
//   x11probe close WINDOW                  sends WM_DELETE_WINDOW, as a window manager's close
//   x11probe destroy WINDOW                destroys the window behind its owner's back
//   x11probe mapkey KEYSYM                 binds the keysym to a spare keycode for good, so that
//                                          xdotool need not remap one just for the key press
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

int shape(Display* d, Window w, const char* kind) {
  int count = 0, ordering = 0;
  int k = std::strcmp(kind, "input") == 0 ? ShapeInput : ShapeBounding;
  XRectangle* r = XShapeGetRectangles(d, w, k, &count, &ordering);
  for (int i = 0; i < count; ++i) std::printf("%d %d %d %d\n", r[i].x, r[i].y, r[i].width, r[i].height);
  if (r) XFree(r);
  return 0;
}

int geometry(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return 1;
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  std::printf("%d %d %d %d %d\n", x, y, a.width, a.height, a.map_state == IsViewable ? 1 : 0);
  return 0;
}

int cursor(Display* d) {
  int ev = 0, err = 0;
  if (!XFixesQueryExtension(d, &ev, &err)) return 1;
  XFixesCursorImage* c = XFixesGetCursorImage(d);
  if (!c) return 1;
  std::printf("%d %d %d %d\n", c->width, c->height, c->xhot, c->yhot);
  for (int y = 0; y < c->height; ++y) {
    for (int x = 0; x < c->width; ++x)
      std::printf("%s%08lx", x ? " " : "", c->pixels[y * c->width + x] & 0xFFFFFFFFul);
    std::printf("\n");
  }
  XFree(c);
  return 0;
}

int focus(Display* d) {
  Window w = 0;
  int revert = 0;
  XGetInputFocus(d, &w, &revert);
  std::printf("%lu\n", w);
  return 0;
}

int close(Display* d, Window w) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &ev);
  XSync(d, False);
  return 0;
}

int setFocus(Display* d, const char* to) {
  std::string_view t = to;
  Window w = t == "none" ? None : t == "root" ? DefaultRootWindow(d) : Window(std::strtoul(to, nullptr, 0));
  XSetInputFocus(d, w, RevertToNone, CurrentTime);
  XSync(d, False);
  return 0;
}

int mapkey(Display* d, const char* name) {
  KeySym sym = XStringToKeysym(name);
  int low = 0, high = 0, per = 0;
  XDisplayKeycodes(d, &low, &high);
  KeySym* map = XGetKeyboardMapping(d, KeyCode(low), high - low + 1, &per);
  int spare = 0;
  for (int k = high; k >= low && !spare; --k) {
    bool empty = true;
    for (int i = 0; i < per; ++i) empty = empty && map[(k - low) * per + i] == NoSymbol;
    if (empty) spare = k;
  }
  XFree(map);
  if (!sym || !spare) return 1;
  KeySym syms[2] = {sym, sym};
  XChangeKeyboardMapping(d, spare, 2, syms, 1);
  XSync(d, False);
  std::printf("%d\n", spare);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (!d || argc < 2) {
    std::fprintf(stderr, "usage: x11probe shape|geometry|cursor|focus|setfocus|close|destroy|mapkey [WINDOW|KEYSYM] [kind]\n");
    return 2;
  }
  std::string_view cmd = argv[1];
  Window w = argc > 2 && cmd != "mapkey" && cmd != "setfocus" ? Window(std::strtoul(argv[2], nullptr, 0)) : 0;
  int rc = 2;
  if (cmd == "shape" && argc > 3) rc = shape(d, w, argv[3]);
  else if (cmd == "geometry" && w) rc = geometry(d, w);
  else if (cmd == "cursor") rc = cursor(d);
  else if (cmd == "focus") rc = focus(d);
  else if (cmd == "setfocus" && argc > 2) rc = setFocus(d, argv[2]);
  else if (cmd == "close" && w) rc = close(d, w);
  else if (cmd == "mapkey" && argc > 2) rc = mapkey(d, argv[2]);
  else if (cmd == "destroy" && w) rc = (XDestroyWindow(d, w), XSync(d, False), 0);
  XCloseDisplay(d);
  return rc;
}
