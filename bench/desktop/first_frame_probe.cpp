// Starts a program and reports, in milliseconds, the time from its exec to the first frame
// visible on the X display: the first moment a newly mapped window of the given size shows a
// pixel that is not black on its middle row (run the server with a black root, Xvfb -br).
//   first_frame_probe WIDTH HEIGHT program [args...]
// The program is ended once its frame was seen (or after 20 s). Prints "first_frame_ms N
// cpu_ms C" (C: the program's CPU time up to then, in clock ticks' resolution).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

bool middleRowLit(Display* d, Window w, int width, int height) {
  XImage* img = XGetImage(d, w, 0, height / 2, unsigned(width), 1, AllPlanes, ZPixmap);
  if (!img) return false;
  bool lit = false;
  for (int x = 0; x < width && !lit; ++x) lit = (XGetPixel(img, x, 0) & 0xFFFFFF) != 0;
  XDestroyImage(img);
  return lit;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }  // the window may vanish meanwhile

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: first_frame_probe WIDTH HEIGHT program [args...]\n");
    return 2;
  }
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "first_frame_probe: no display\n");
    return 2;
  }
  XSetErrorHandler(ignoreErrors);
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  Window mapped = 0;
  double result = -1;
  while (msSince(t0) < 20000 && result < 0) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type != MapNotify) continue;
      XWindowAttributes a;
      if (XGetWindowAttributes(d, e.xmap.window, &a) && a.width == width && a.height == height)
        mapped = e.xmap.window;
    }
    if (mapped && middleRowLit(d, mapped, width, height)) result = msSince(t0);
    else std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  // CPU used up to the frame, read before the program is told to end.
  double cpuMs = -1;
  {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(child));
    if (FILE* f = std::fopen(path, "r")) {
      unsigned long utime = 0, stime = 0;
      // Fields 14 and 15 (clock ticks); the command name in field 2 has no spaces here.
      if (std::fscanf(f, "%*d %*s %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime,
                      &stime) == 2)
        cpuMs = 1000.0 * double(utime + stime) / double(sysconf(_SC_CLK_TCK));
      std::fclose(f);
    }
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(d);
  if (result < 0) {
    std::fprintf(stderr, "first_frame_probe: no frame seen\n");
    return 1;
  }
  std::printf("first_frame_ms %.1f cpu_ms %.0f\n", result, cpuMs);
  return 0;
}
