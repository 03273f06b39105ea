#pragma once
// The few Wayland requests SDL's Wayland driver does not make for us: the window's input
// region, its pixels in shared-memory buffers of our own (transparent outside the outline), and
// the compositor's interactive move with the serial of the press that started it. Our objects
// live on an event queue of their own, so SDL's dispatching never runs our handlers and ours
// never runs SDL's.
#include <memory>
#include <vector>

#include "toolkit/bitmap.h"
#include "toolkit/geometry.h"

struct SDL_Window;
struct wl_display;
struct wl_surface;
struct xdg_toplevel;

namespace tk::wl {

struct Handle {
  wl_display* display = nullptr;
  wl_surface* surface = nullptr;     // made with the SDL window
  xdg_toplevel* toplevel = nullptr;  // made when SDL shows the window, gone when it hides it
};

// The window's Wayland objects, or an empty handle for a window on another video driver.
Handle handleOf(SDL_Window* window);

// Tells the compositor the window has this one size: a tiling one then floats it (sway
// does), where a window would otherwise be stretched to its tile.
void keepSize(Handle h, Size size);

class Client {
 public:
  // Binds what we need on the display's registry; nullptr where it lacks a compositor or
  // shared memory.
  static std::unique_ptr<Client> open(wl_display* display);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Runs our handlers for what has arrived on our queue (SDL reads the connection).
  void dispatch();
  // The largest scale of the compositor's outputs (device pixels per logical pixel): drawn
  // at it, the window is sharp on each of them (a compositor reduces it on the others). 0
  // while no output is known.
  int outputScale();
  // Asks the compositor to move the window with the pointer, on behalf of the last press it
  // sent us; false when we have seen no press.
  bool startMove(Handle h);
  // True once, when the move started last is over (the pointer came back to the window).
  bool moveEnded();
  // SDL never sees the release of a press the compositor's move took, and so drops the next
  // press of that button as one already held. Our own pointer sees it: asked to, it keeps the
  // next press on one of our surfaces (its button numbered as SDL's) for the backend to report.
  void catchNextPress();
  bool takeCaughtPress(wl_surface*& surface, Point& pos, int& button);
  // Asks for the window full screen on the output whose top-left corner is `origin` (the
  // compositor's choice where none is).
  void fullScreenOn(Handle h, Point origin);
  // The part of the window that takes pointer input; an empty list gives it all back.
  void setInputRegion(Handle h, const std::vector<Rect>& rects);

  struct Parts;
  Parts& parts() { return *p_; }

 private:
  explicit Client(std::unique_ptr<Parts> p);
  std::unique_ptr<Parts> p_;
};

// The window's pixels as the compositor sees them: two buffers (a third while both are held),
// each brought up to date with the rectangles changed since it was last shown, so a frame
// copies and damages only what changed.
class Frame {
 public:
  // Each pixel of the window shows `scale` × `scale` pixels of the frames (the buffers'
  // scale): the outline and the frames are in those pixels.
  Frame(Client& client, Handle h, int scale);
  ~Frame();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  // Pixels outside `rects` get alpha 0; an empty list makes the whole window opaque.
  void setOutline(Size size, const std::vector<Rect>& rects);
  // Shows `frame`, of which `dirty` changed since the last call.
  void present(const Bitmap& frame, const std::vector<Rect>& dirty);
  // The window was shown anew (a new role): the next present sends all of it.
  void forget();

  struct Parts;

 private:
  std::unique_ptr<Parts> p_;
};

}  // namespace tk::wl
