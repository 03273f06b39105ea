#pragma once
// The few X11 calls SDL does not offer: window shapes, the window manager's interactive move,
// pointer queries and a non-fatal error handler. Handles are opaque here so that no X11 header
// (and its macros: None, Bool, Status...) leaks into the rest of the backend.
#include <string>
#include <vector>

#include "toolkit/geometry.h"

struct pollfd;

namespace tk::x11 {

struct Handle {
  void* display = nullptr;   // Display*
  unsigned long window = 0;  // Window
};

// Replaces Xlib's default handler, which ends the program on any error (a BadWindow from a
// window that vanished between two requests, for one). Errors are reported on stderr. Call it
// before SDL_Init: SDL chains its own handler to the one it finds and puts that one back at
// SDL_Quit, when its last requests may still fail.
void installErrorHandler();

struct ShapeSupport {
  bool bounding = false;  // SHAPE extension present
  bool input = false;     // SHAPE 1.1: input shapes as well
};
ShapeSupport queryShapeSupport(void* display);

// Sets the window's bounding (and input) shape to `rects`; an empty list restores the plain
// rectangle.
void applyShape(Handle h, const std::vector<Rect>& rects, ShapeSupport support);

// Asks any window manager, also one that starts later, to draw no frame around the window.
// (SDL writes this hint only when some window manager has already defined its name, and
// otherwise makes the window transient for the root, which this takes back.)
void markUndecorated(Handle h);

// True when an EWMH window manager runs and announces _NET_WM_MOVERESIZE.
bool wmSupportsMoveResize(void* display);
// False under a window manager whose move we do our own way (x11_window.cpp says why).
bool wmMoveTrusted(void* display);

// Where an EWMH window manager that knows full-screen windows runs, marks the (unmapped)
// window _NET_WM_STATE_FULLSCREEN so that panels and docks stay off it; false otherwise.
bool markFullScreen(Handle h);

// Asks a window manager that runs now to raise and focus the window. SDL asks only when one
// ran as it started, and a window manager may keep a window it was not asked about below the
// active one.
void askWmToActivate(Handle h);

// Sends what Xlib holds back, then sleeps until the display has something for us or
// `timeoutMs` passes. False only when the time passed with nothing to read: SDL then has
// nothing new either, and asking it (several reads of the connection) can be spared.
// The descriptors `extra` (n of them, at most kMaxExtraFds) are polled with it; their revents
// tell which woke it.
inline constexpr size_t kMaxExtraFds = 8;
bool waitForInput(void* display, int timeoutMs, pollfd* extra = nullptr, size_t n = 0);
// True when Xlib holds requests it has not sent yet (x11_pending_output.cpp).
bool hasPendingOutput(void* display);
// Sends them, as XFlush does, but reads the connection only if the library took in input
// while it sent; either way, input that arrived is where XEventsQueued(QueuedAlready) and a
// poll of the connection find it.
void sendPendingOutput(void* display);

// Asks the server to tell us when the window becomes fully covered or uncovered.
void watchVisibility(Handle h);
// For an X event (an XEvent*) saying that a window's visibility changed: that window, and
// whether nothing of it shows now. False for any other event.
bool visibilityChange(const void* xevent, unsigned long& window, bool& fullyCovered);

struct PointerState {
  Point root;
  bool anyButton = false;
  unsigned buttons = 0;  // bit (1 << n) for each button n (1..5) held
};
bool queryPointer(void* display, PointerState& out);

// Releases our pointer grab and asks the window manager to move the window interactively,
// starting at `rootPress` with `button` held.
void startWmMove(Handle h, Point rootPress, int button);
// Ends a move the window manager still runs although the button is up: one whose release came
// before the manager took the pointer never ends otherwise. The manager takes the release
// before this message (the server orders both), so a move that ended normally is left alone.
void cancelWmMove(Handle h, Point root, int button);

// Feeds the window a ButtonRelease of `button`, for when a window manager's grab ate the real
// one and the toolkit above still believes the button is down.
void sendButtonRelease(Handle h, Point rootPos, Point windowPos, int button);

// The window holding the keyboard focus; 0 for None or PointerRoot.
unsigned long inputFocus(void* display);

// False once the window is gone: another client destroyed it behind our back.
bool windowAlive(Handle h);

// SDL waits for the UnmapNotify of a window it hides (and it hides a window it destroys), which
// never comes for a window that no longer exists: this queues one for it to find.
void queueUnmapNotify(Handle h);

// The X resource database the display was opened with (the RESOURCE_MANAGER property of the
// root window, as xrdb loads it); empty when there is none.
std::string resourceDatabase(void* display);

// Screen position of the window's top-left corner, asked of the server (a round trip).
bool windowOrigin(Handle h, Point& out);

}  // namespace tk::x11
