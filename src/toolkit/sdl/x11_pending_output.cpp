// Whether Xlib holds requests back, read from its display structure: XFlush would tell by
// flushing, but it also reads the connection each time, which a loop that sleeps on the
// connection a hundred times a second can spare. Kept apart for the macros of Xlibint.h.
#include <X11/Xlibint.h>

namespace tk::x11 {

bool hasPendingOutput(void* display) {
  const auto* d = static_cast<const _XDisplay*>(display);
  return d->bufptr != d->buffer;
}

}  // namespace tk::x11
