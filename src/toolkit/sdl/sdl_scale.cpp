// SdlBackend: the scale windows are shown at on a display of many dots per inch. Inside this
// folder everything is in the display's device pixels; the toolkit sees logical ones.
#include <algorithm>
#include <cstdlib>

#include "toolkit/display_scale.h"
#include "toolkit/sdl/sdl_state.h"

namespace tk {

void sdl_detail::chooseDisplayScale(SdlBackend::State& s) {
  if (s.scaleChosen) return;
  ScaleSources sources;
  sources.artpackScale = std::getenv("ARTPACK_SCALE");
  std::string resources;
  if (s.sdlLogical) {
    // The outputs' scale needs our own client, which the first window opens.
    if (!s.wayland) return;
    sources.outputScale = s.wayland->outputScale();
  }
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

int sdl_detail::devicePerSdlUnit(const SdlBackend::State& s, const SdlWindow& w) {
  return s.sdlLogical ? w.scale : 1;
}

Size sdl_detail::sdlSize(const SdlBackend::State& s, const SdlWindow& w) {
  const int k = devicePerSdlUnit(s, w);
  return {std::max(1, w.size.w / k), std::max(1, w.size.h / k)};
}

Point sdl_detail::sdlPoint(const SdlBackend::State& s, const SdlWindow& w, Point device) {
  return tk::toLogical(device, devicePerSdlUnit(s, w));
}

SDL_Event sdl_detail::inDevicePixels(const SdlBackend::State& s, const SDL_Event& in) {
  SDL_Event e = in;
  if (!s.sdlLogical) return e;
  const auto factor = [&](Uint32 sdlId) {
    const auto it = s.windows.find(s.idOf(sdlId));
    return it == s.windows.end() ? 1 : devicePerSdlUnit(s, it->second);
  };
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      const int k = factor(e.motion.windowID);
      e.motion.x *= k, e.motion.y *= k, e.motion.xrel *= k, e.motion.yrel *= k;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int k = factor(e.button.windowID);
      e.button.x *= k, e.button.y *= k;
      break;
    }
    case SDL_MOUSEWHEEL: {
      const int k = factor(e.wheel.windowID);
      e.wheel.mouseX *= k, e.wheel.mouseY *= k;
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MOVED) {
        const int k = factor(e.window.windowID);
        e.window.data1 *= k, e.window.data2 *= k;
      }
      break;
    default:
      break;
  }
  return e;
}

Rect sdl_detail::deviceDisplayBounds(const SdlBackend::State& s, int index) {
  SDL_Rect r{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(index, &r) != 0) return {};
  // SDL gives a Wayland compositor's logical pixels: each is scale device pixels of ours.
  const int k = s.sdlLogical ? s.scale : 1;
  return Rect::fromSize(r.x * k, r.y * k, r.w * k, r.h * k);
}

}  // namespace tk
