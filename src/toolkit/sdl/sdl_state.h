#pragma once
// What SdlBackend keeps between calls. Internal to this folder: it includes SDL.
#include <SDL.h>

#include <climits>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/sdl/sdl_backend.h"
#include "toolkit/sdl/sdl_handles.h"
#include "toolkit/sdl/wayland_window.h"
#include "toolkit/sdl/x11_shared_frame.h"
#include "toolkit/sdl/x11_window.h"

namespace tk {

struct SdlWindow {
  sdl::WindowPtr sdl;  // made on first show or draw; let go by destroySdlWindow
  Uint32 sdlId = 0;
  // Device pixels from here on: the window shows each of the toolkit's pixels as a
  // scale × scale square (sdl_scale.cpp), and only the seam's calls and the events handed out
  // are in the toolkit's logical pixels.
  int scale = 1;
  Point pos;  // tracked by us: SDL's copy lags behind its own SDL_SetWindowPosition
  Size size;
  std::vector<Rect> shape;
  bool shaped = false;
  SDL_Surface* surface = nullptr;  // the last window surface seen (SDL's own), to notice a new one
  Size surfaceSize;                // ... and its size and pixels: a new one may reuse the address
  void* surfacePixels = nullptr;
  Bitmap direct;                // a view of that surface's pixels, when the form draws there
  std::vector<Rect> fromFrame;  // present's scratch: the rectangles that go up from the frame
  std::unique_ptr<x11::SharedFrame> shared;  // on X: the frame the form draws in, if we have one
  Bitmap upscaled;  // scaled, where neither shared memory nor SDL's surface can be drawn in
  std::vector<Rect> deviceRects;  // present's scratch at a scale: the device rectangles shown
  bool sharedRefused = false;     // the display could not give us one: SDL's surface
  // At a scale above 1 the X server enlarges the frame (and each layer of scale 1) from
  // shared memory of the frame's own size as it shows it, where it can; else we do (upscale.h).
  bool serverScalingRefused = false;
  std::unique_ptr<x11::SharedFrame> sharpFrame;  // device pixels for layers at the window's scale
  bool covered = false;     // nothing of it shows (another window lies over all)
  bool fullScreen = false;  // covers a display: told to a window manager on each show
  // Shown or placed since the last motion report over it: that report's point may be taken
  // against a place the window had for a moment (a window manager maps some windows first
  // elsewhere), so where the pointer really is must be asked.
  bool placedSinceMotion = false;
  x11::Handle x;                       // window == 0 when not on X11
  wl::Handle wl;                       // surface == nullptr when not on Wayland
  std::unique_ptr<wl::Frame> wlFrame;  // on Wayland: the buffers the window shows
  Bitmap wlPicture;  // on Wayland: the frame with the layers' parts, whole, for the buffers
  std::vector<Rect> wlChanged;  // the rectangles of this present, frame's and layers'
};

// An interactive move, from beginSystemMove until the button is released.
struct MoveState {
  bool active = false;
  bool viaWm = false;            // the window manager moves; we only watch for the release
  bool awaitingRelease = false;  // SDL has not yet seen the button go up: swallow mouse events
  bool releaseSeen = false;      // SDL reported the button up during the move
  WindowId window = 0;
  int button = 1;   // X button number
  Point pressRoot;  // pointer at the press, screen coordinates
  Point startPos;   // window position at the press
  int64_t endedAt = 0;
};

// Buttons pressed on one of our windows and not yet released, as we delivered them. SDL
// follows such a drag beyond the window only while the window has the keyboard focus; without
// it SDL clamps the moves to the window's edge and drops the release when it happens outside.
struct HeldButtons {
  WindowId window = 0;
  unsigned buttons = 0;  // bit (1 << n) for X/SDL button number n
  unsigned echoed = 0;   // releases we reported ourselves and fed to SDL: drop its copy
  bool any() const { return buttons != 0; }
};

struct SdlBackend::State {
  std::map<WindowId, SdlWindow> windows;
  std::map<Uint32, WindowId> bySdlId;
  WindowId nextId = 1;
  std::deque<Event> pending;

  std::map<int, sdl::CursorPtr> cursors;
  sdl::CursorPtr arrow;
  int currentSlot = -1;

  std::string title;
  sdl::SurfacePtr icon;

  bool x11 = false;
  // SDL's window coordinates are the compositor's logical pixels (Wayland), not the device's:
  // each is sdlUnit × sdlUnit of ours (sdl_scale.cpp).
  bool sdlLogical = false;
  int sdlUnit = 1;
  void* display = nullptr;
  int scale = 1;             // of the display (sdl_scale.cpp): the cursors' and its bounds'
  bool scaleChosen = false;  // on X11 once the first window told us the display
  std::unique_ptr<wl::Client> wayland;  // on Wayland: our own queue and globals
  int64_t askSdlAt = 0;  // when SDL is asked for events next even if the display sent nothing
  std::vector<Backend::Watch> watches;  // outside sources the loop sleeps on too
  int64_t watchesPolledAt = INT64_MIN;  // when they were last looked at
  x11::ShapeSupport shape;
  bool warnedNoShape = false;
  // The layers in memory shared with the server: they let go of it before the display closes.
  std::vector<std::weak_ptr<x11::SharedLayer>> sharedLayers;
  bool wmPresent = false;

  // The window that last had or was given the keyboard focus. SDL takes its focus changes
  // some 200 ms late, and keys typed meanwhile carry no window: they go here.
  WindowId keyFocus = 0;

  // Where the pointer was last reported, in screen coordinates.
  bool pointerKnown = false;
  Point pointerRoot;

  // The last press, for the move that its handler may start.
  WindowId pressWindow = 0;
  Point pressPos;
  int pressButton = 1;
  MoveState move;
  HeldButtons held;

  SdlWindow* find(WindowId id) {
    auto it = windows.find(id);
    return it == windows.end() ? nullptr : &it->second;
  }
  WindowId idOf(Uint32 sdlId) const {
    auto it = bySdlId.find(sdlId);
    return it == bySdlId.end() ? 0 : it->second;
  }
  WindowId keyWindowOf(Uint32 sdlId) const {
    WindowId id = idOf(sdlId);
    return id ? id : windows.count(keyFocus) ? keyFocus : 0;
  }
};

}  // namespace tk

namespace tk::sdl_detail {

// The display's scale, chosen once (on X11 it needs the display); sdl_scale.cpp.
void chooseDisplayScale(SdlBackend::State& s);
// The one place a window's scale is chosen, before its size is given to the display.
int chooseWindowScale(const SdlBackend::State& s, const SdlWindow& w);
// An event's position in the logical pixels of its window.
void toLogical(const SdlBackend::State& s, Event& e);
// The window's size and a point of it in SDL's units, for SDL's calls.
Size sdlSize(const SdlBackend::State& s, const SdlWindow& w);
Point sdlPoint(const SdlBackend::State& s, Point device);
// SDL's event with its window coordinates in device pixels, as the rest of this folder takes
// them.
SDL_Event inDevicePixels(const SdlBackend::State& s, const SDL_Event& e);
// A display (the primary one by default) in device pixels; empty where SDL knows none.
Rect deviceDisplayBounds(const SdlBackend::State& s, int index = 0);

// Puts the window's recorded shape on its X window (again): creating a surface or mapping
// the window can drop it.
void reapplyShape(SdlBackend::State& s, SdlWindow& w);
// One pass of an active move: follows the pointer or watches for the end.
void stepMove(SdlBackend::State& s);
// A window system's own event (SDL_SYSWMEVENT): notes windows that became covered or
// uncovered; an uncovered one gets an Expose.
void systemEvent(SdlBackend::State& s, const SDL_Event& e);
// Asks for a repaint of all of the window (an Expose), as if its pixels had been lost.
void queueRepaint(SdlBackend::State& s, WindowId id);
// Turns one SDL event into toolkit events appended to s.pending.
void translate(SdlBackend::State& s, const SDL_Event& e);
// While buttons are held and SDL does not follow the pointer for us: reports where the
// pointer went and which held buttons came up (pointer polling, as during a move).
void stepHeld(SdlBackend::State& s);
// True while a drag needs stepHeld on every loop pass.
bool heldNeedsPolling(const SdlBackend::State& s);
// The pointer in screen coordinates and the X/SDL button numbers down (bit 1 << n).
bool queryPointer(SdlBackend::State& s, Point& root, unsigned& buttons);
// Wayland (wayland_backend.cpp). The video drivers to try, in order: Wayland first only in a
// Wayland session.
const char* videoDrivers();
// The window's Wayland objects and buffers, once SDL made it (the first one opens our client
// and tells the backend that outlines are cut); after each show, its new role.
void waylandRealize(SdlBackend::State& s, SdlWindow& w);
void waylandShown(SdlBackend::State& s, SdlWindow& w);
// The outline as input region and alpha; the frame into our buffers. False off Wayland.
bool waylandShape(SdlBackend::State& s, SdlWindow& w);
bool waylandPresent(SdlBackend::State& s, SdlWindow& w, const Bitmap& frame,
                    const std::vector<Rect>& dirty, const std::vector<LayerPart>& layers);
// Hands the move of the window to the compositor; false off Wayland.
bool waylandMove(SdlBackend::State& s, SdlWindow& w);
// For a move the compositor runs: true once it is over. SDL never sees its release.
bool waylandMoveEnded(SdlBackend::State& s, const SdlWindow& w);
// After such a move: reports the press SDL drops as a second press of a button it believes
// still held.
void waylandStrayPress(SdlBackend::State& s);
// Sleeps on the X connection and the watched descriptors for up to `timeoutMs`; a ready
// watch is queued as a Ready event. False when the time passed with nothing; `display` tells
// whether the X connection (or a signal) woke it (sdl_watches.cpp).
bool sleepOnDisplay(SdlBackend::State& s, int timeoutMs, bool& display);
// Where the loop does not sleep on them (a pass with no time to sleep, or no X connection):
// queues a Ready event for each watch ready now, looking at most every few milliseconds.
void takeReadyWatches(SdlBackend::State& s, int64_t now);

}  // namespace tk::sdl_detail
