// The X11 calls of x11_window.h and x11_shared_frame.h where no X server is to be had
// (Windows): every X handle the backend holds stays empty, so each call does nothing and says
// no, as it would for a window SDL made on another video driver. Frames then go through SDL's
// window surface and the pointer is asked of SDL.
#include "toolkit/sdl/x11_shared_frame.h"
#include "toolkit/sdl/x11_window.h"

namespace tk::x11 {

void installErrorHandler() {}
ShapeSupport queryShapeSupport(void*) { return {}; }
void applyShape(Handle, const std::vector<Rect>&, ShapeSupport) {}
void markUndecorated(Handle) {}
bool wmSupportsMoveResize(void*) { return false; }
bool wmMoveTrusted(void*) { return false; }
bool markFullScreen(Handle) { return false; }
void askWmToActivate(Handle) {}
bool waitForInput(void*, int, pollfd*, size_t) { return false; }
bool hasPendingOutput(void*) { return false; }
void sendPendingOutput(void*) {}
void watchVisibility(Handle) {}
bool visibilityChange(const void*, unsigned long&, bool&) { return false; }
bool queryPointer(void*, PointerState&) { return false; }
void startWmMove(Handle, Point, int) {}
void cancelWmMove(Handle, Point, int) {}
void sendButtonRelease(Handle, Point, Point, int) {}
unsigned long inputFocus(void*) { return 0; }
bool windowAlive(Handle) { return true; }
void queueUnmapNotify(Handle) {}
bool windowOrigin(Handle, Point&) { return false; }
std::string resourceDatabase(void*) { return {}; }

struct SharedFrame::Parts {};

std::unique_ptr<SharedFrame> SharedFrame::create(Handle, Size) { return nullptr; }
SharedFrame::SharedFrame(std::unique_ptr<Parts> parts, Size size)
    : parts_(std::move(parts)), size_(size) {}
SharedFrame::~SharedFrame() = default;
void SharedFrame::put(const std::vector<Rect>&, Point) {}
bool SharedFrame::putScaled(const std::vector<Rect>&, int, Point) { return false; }
bool SharedFrame::scalesOnServer() { return false; }
void SharedFrame::forgetDisplay() {}

}  // namespace tk::x11
