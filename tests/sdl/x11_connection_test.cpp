// What the backend's own flush leaves of the input that reached the connection while it sent:
// the loop sleeps on the connection when Xlib's queue is empty, so input the library read
// while writing must end up in that queue, or it would wait for the next time SDL is asked.
// Runs under an X server of its own (DISPLAY set by xvfb-run).
// gtest first: Xlib's macros (None, Bool) would rewrite its templates.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include "toolkit/sdl/x11_window.h"

namespace {

struct Connection {
  Display* d = XOpenDisplay(nullptr);
  ~Connection() {
    if (d) XCloseDisplay(d);
  }
};

bool readable(Display* d, int timeoutMs) {
  pollfd p{ConnectionNumber(d), POLLIN, 0};
  return poll(&p, 1, timeoutMs) > 0;
}

bool inputWaiting(Display* d) { return XEventsQueued(d, QueuedAlready) > 0 || readable(d, 0); }

TEST(X11Connection, InputThatArrivedBeforeASendIsStillFoundAfterIt) {
  Connection watcher, other;
  ASSERT_NE(watcher.d, nullptr) << "no X display";
  ASSERT_NE(other.d, nullptr);
  const Window w = XCreateSimpleWindow(watcher.d, DefaultRootWindow(watcher.d), 0, 0, 10, 10, 0, 0, 0);
  XSelectInput(watcher.d, w, PropertyChangeMask);
  XSync(watcher.d, False);

  for (const bool requestPending : {true, false}) {
    SCOPED_TRACE(requestPending ? "a request held back" : "nothing held back");
    // Another client makes the server send us an event; it lies unread on our connection.
    const long value = 1;
    XChangeProperty(other.d, w, XA_WM_NAME, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XSync(other.d, False);
    ASSERT_TRUE(readable(watcher.d, 5000)) << "the event never reached the connection";

    if (requestPending) XNoOp(watcher.d);
    ASSERT_EQ(tk::x11::hasPendingOutput(watcher.d), requestPending);
    tk::x11::sendPendingOutput(watcher.d);
    EXPECT_FALSE(tk::x11::hasPendingOutput(watcher.d));
    EXPECT_TRUE(inputWaiting(watcher.d));

    XEvent e;
    XNextEvent(watcher.d, &e);
    EXPECT_EQ(e.type, PropertyNotify);
    EXPECT_FALSE(inputWaiting(watcher.d));
  }
}

TEST(X11Connection, WhatASendCarriesReachesTheServer) {
  Connection sender, other;
  ASSERT_NE(sender.d, nullptr) << "no X display";
  ASSERT_NE(other.d, nullptr);
  const Window w = XCreateSimpleWindow(sender.d, DefaultRootWindow(sender.d), 0, 0, 10, 10, 0, 0, 0);
  XSync(sender.d, False);
  // The other client waits for the property our held-back request sets.
  XSelectInput(other.d, w, PropertyChangeMask);
  XSync(other.d, False);
  const long value = 7;
  XChangeProperty(sender.d, w, XA_WM_NAME, XA_INTEGER, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&value), 1);
  tk::x11::sendPendingOutput(sender.d);
  ASSERT_TRUE(readable(other.d, 5000)) << "the request never reached the server";
  XEvent e;
  XNextEvent(other.d, &e);
  EXPECT_EQ(e.type, PropertyNotify);
  EXPECT_EQ(e.xproperty.window, w);
}

}  // namespace
