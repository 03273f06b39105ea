// The window's outline on Windows, set as its region from the outline's rectangles. SDL's own
// shaped windows make the outline from a mask, and under Wine that outline came out shifted;
// a region built here from the same rectangles matches the X outline pixel for pixel.
#include "toolkit/sdl/win32_region.h"

#include <SDL_syswm.h>

#include "toolkit/os/win32.h"

namespace tk::win32 {

bool setWindowRegion(SDL_Window* window, const std::vector<Rect>& rects) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return false;
  HWND hwnd = info.info.win.window;
  if (rects.empty()) return SetWindowRgn(hwnd, nullptr, TRUE) != 0;
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (!region) return false;
  for (const Rect& r : rects) {
    if (r.empty()) continue;
    HRGN piece = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    if (!piece) continue;
    CombineRgn(region, region, piece, RGN_OR);
    DeleteObject(piece);
  }
  // The window owns the region from here on, and frees it itself.
  if (SetWindowRgn(hwnd, region, TRUE) == 0) {
    DeleteObject(region);
    return false;
  }
  return true;
}

}  // namespace tk::win32
