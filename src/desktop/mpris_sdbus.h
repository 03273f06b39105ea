#pragma once
// The player's controls on the session bus (MPRIS2, through sd-bus): media keys, the desktop's
// player widget and playerctl reach the main window's transport. Served from the GUI thread's
// event loop, which waits on the bus connection too; without a session bus nothing happens.
#include <memory>

#include "main/media_controls.h"

namespace tk {
class Application;
}

namespace artpack::desktop {

// Connects to the session bus and serves the controls there; null, silently, when there is no
// bus. Must be destroyed before `app` and `transport`.
std::unique_ptr<MediaControls> ConnectMpris(tk::Application& app, MediaTransport& transport);

}  // namespace artpack::desktop
