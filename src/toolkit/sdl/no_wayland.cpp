// The Wayland calls of wayland_window.h where no compositor is to be had (Windows): no window
// has Wayland objects, no client is opened, and each call does nothing, as for a window SDL
// made on another video driver.
#include "toolkit/sdl/wayland_window.h"

namespace tk::wl {

Handle handleOf(SDL_Window*) { return {}; }
void keepSize(Handle, Size) {}

struct Client::Parts {};

std::unique_ptr<Client> Client::open(wl_display*) { return nullptr; }
Client::Client(std::unique_ptr<Parts> p) : p_(std::move(p)) {}
Client::~Client() = default;
void Client::dispatch() {}
int Client::outputScale() { return 0; }
bool Client::startMove(Handle) { return false; }
bool Client::moveEnded() { return true; }
void Client::catchNextPress() {}
void Client::fullScreenOn(Handle, Point) {}
bool Client::takeCaughtPress(wl_surface*&, Point&, int&) { return false; }
void Client::setInputRegion(Handle, const std::vector<Rect>&) {}

struct Frame::Parts {};

Frame::Frame(Client&, Handle, int) : p_(std::make_unique<Parts>()) {}
Frame::~Frame() = default;
void Frame::setOutline(Size, const std::vector<Rect>&) {}
void Frame::present(const Bitmap&, const std::vector<Rect>&) {}
void Frame::forget() {}

}  // namespace tk::wl
