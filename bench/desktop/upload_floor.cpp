// The least an X client pays for a small animation: a window of the main window's size that
// changes the analyser's 129 x 57 area every 10 ms in memory shared with the server and
// uploads it with one XCopyArea from a shared pixmap and an XFlush, sleeping on the connection
// in between. Nothing else: no toolkit, no audio, no drawing worth the name. bench/idle_cost.py
// sets the presenter's cost with a picture shown (the analyser alone moves) beside this one,
// to show how much of it any client that shows those frames would pay anyway.
//   upload_floor [X Y]   the window's place on the screen (default: 0 0)
// ARTPACK_SCALE=N, as the presenter is measured at: every size N times, the same device pixels.
// Frames missed while the process was stopped are dropped, not drawn in a burst.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

int scaleAsked() {
  const char* s = std::getenv("ARTPACK_SCALE");
  const int n = s ? std::atoi(s) : 1;
  return n >= 1 ? n : 1;
}
const int kScale = scaleAsked();
const int kWidth = 800 * kScale, kHeight = 599 * kScale;
const int kBoxLeft = 634 * kScale, kBoxTop = 47 * kScale, kBoxWidth = 129 * kScale,
          kBoxHeight = 57 * kScale;
constexpr int64_t kIntervalMs = 10;

int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int x = argc > 2 ? std::atoi(argv[1]) : 0;
  const int y = argc > 2 ? std::atoi(argv[2]) : 0;
  Display* d = XOpenDisplay(nullptr);
  if (!d || !XShmQueryExtension(d) || !XShmPixmapFormat(d)) {
    std::fprintf(stderr, "upload_floor: no X display with shared pixmaps\n");
    return 1;
  }
  const int screen = DefaultScreen(d);
  const Window window =
      XCreateSimpleWindow(d, RootWindow(d, screen), x, y, kWidth, kHeight, 0, 0, 0);
  XShmSegmentInfo shm{};
  shm.shmid = shmget(IPC_PRIVATE, size_t(kWidth) * kHeight * 4, IPC_CREAT | 0600);
  shm.shmaddr = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
  shm.readOnly = False;
  if (shm.shmid < 0 || shm.shmaddr == reinterpret_cast<char*>(-1) || !XShmAttach(d, &shm)) {
    std::fprintf(stderr, "upload_floor: no shared memory\n");
    return 1;
  }
  const Pixmap pixmap = XShmCreatePixmap(d, window, shm.shmaddr, &shm, kWidth, kHeight,
                                         unsigned(DefaultDepth(d, screen)));
  const GC gc = XCreateGC(d, window, 0, nullptr);
  XMapWindow(d, window);
  XCopyArea(d, pixmap, window, gc, 0, 0, kWidth, kHeight, 0, 0);
  XSync(d, False);
  shmctl(shm.shmid, IPC_RMID, nullptr);  // gone once both sides detach
  auto* pixels = reinterpret_cast<uint32_t*>(shm.shmaddr);
  uint32_t frame = 0;
  int64_t next = nowMs() + kIntervalMs;
  for (;;) {
    const int64_t now = nowMs();
    if (now < next) {
      pollfd p{ConnectionNumber(d), POLLIN, 0};
      if (poll(&p, 1, int(next - now)) > 0)
        while (XPending(d) > 0) {
          XEvent e;
          XNextEvent(d, &e);
        }
      continue;
    }
    next += kIntervalMs;
    if (next <= now) next = now + kIntervalMs;  // after a stall
    ++frame;
    for (int row = kBoxTop; row < kBoxTop + kBoxHeight; ++row)
      std::fill_n(pixels + size_t(row) * kWidth + kBoxLeft, kBoxWidth,
                  frame * 0x010101u + uint32_t(row));
    XCopyArea(d, pixmap, window, gc, kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight, kBoxLeft, kBoxTop);
    XFlush(d);
  }
}
