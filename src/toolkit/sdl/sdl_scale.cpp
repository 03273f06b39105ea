// SdlBackend: the scale windows are shown at on a display of many dots per inch. Inside this
// folder everything is in the display's device pixels; the toolkit sees logical ones.
#include <cstdlib>

#include "toolkit/display_scale.h"
#include "toolkit/sdl/sdl_state.h"

namespace tk {

void sdl_detail::chooseDisplayScale(SdlBackend::State& s) {
  if (s.scaleChosen) return;
  ScaleSources sources;
  sources.artpackScale = std::getenv("ARTPACK_SCALE");
  std::string resources;
  if (s.x11) {
    // Xft.dpi needs the display, which SDL tells us with the first window.
    if (!s.display) return;
    sources.gdkScale = std::getenv("GDK_SCALE");
    resources = x11::resourceDatabase(s.display);
    sources.xResources = resources;
  }
#if defined(_WIN32)
  // Asked as a DPI-aware program (SDL_HINT_WINDOWS_DPI_AWARENESS): the monitor's own.
  float dpi = 0;
  if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0) sources.systemDpi = dpi;
#endif
  s.scale = chooseScale(sources);
  s.scaleChosen = true;
}

int sdl_detail::chooseWindowScale(const SdlBackend::State& s, const SdlWindow& w) {
  // Every window takes the display's scale. A display server that tells each window its own
  // (Wayland's wl_output.scale of the output it shows on) feeds it in here.
  (void)w;
  return s.scale;
}

int SdlBackend::windowScale(WindowId id) {
  const SdlWindow* w = s_->find(id);
  return w ? w->scale : 1;
}

void sdl_detail::toLogical(const SdlBackend::State& s, Event& e) {
  switch (e.type) {
    case Event::Type::MouseMove:
    case Event::Type::MouseDown:
    case Event::Type::MouseUp:
    case Event::Type::Wheel: {
      auto it = s.windows.find(e.window);
      if (it != s.windows.end() && it->second.scale > 1)
        e.pos = tk::toLogical(e.pos, it->second.scale);
      return;
    }
    default:
      return;
  }
}

Rect sdl_detail::deviceDisplayBounds() {
  SDL_Rect r{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(0, &r) != 0) return {};
  return Rect::fromSize(r.x, r.y, r.w, r.h);
}

}  // namespace tk
