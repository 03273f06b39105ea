// Where there is no session bus (Windows): the desktop's player controls are never connected,
// and the program runs as it does on a Linux desktop without a bus.
#include "desktop/mpris_sdbus.h"

namespace artpack::desktop {

std::unique_ptr<MediaControls> ConnectMpris(tk::Application&, MediaTransport&) { return nullptr; }

}  // namespace artpack::desktop
