// Sending what Xlib holds back without reading the connection. XFlush reads it after every
// send (two reads that find nothing, a hundred times a second) in case the library took in
// events while it waited to write; we read only when it did. Kept apart for the macros of
// Xlibint.h.
#include <X11/Xlib-xcb.h>
#include <X11/Xlibint.h>

namespace tk::x11 {

bool hasPendingOutput(void* display) {
  const auto* d = static_cast<const _XDisplay*>(display);
  return d->bufptr != d->buffer;
}

void sendPendingOutput(void* display) {
  auto* d = static_cast<Display*>(display);
  if (!hasPendingOutput(d)) return;
  xcb_connection_t* c = XGetXCBConnection(d);
  const uint64_t readBefore = xcb_total_read(c);
  _XSend(d, nullptr, 0);
  // What xcb read while it waited to write sits in its queue, where neither Xlib's queue nor
  // a poll of the connection would show it: move it to Xlib's, where SDL and we look.
  if (xcb_total_read(c) != readBefore) XEventsQueued(d, QueuedAfterReading);
}

}  // namespace tk::x11
