#pragma once
// Owning handles for the SDL objects the backend and the font renderer make. Internal to the
// toolkit's SDL and font code: it includes SDL.
// NOTE: a handle must be let go before SDL_Quit; the owners reset theirs explicitly first.
#include <SDL.h>

#include <memory>

namespace tk::sdl {

struct Deleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

using WindowPtr = std::unique_ptr<SDL_Window, Deleter>;
using CursorPtr = std::unique_ptr<SDL_Cursor, Deleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, Deleter>;
using RWopsPtr = std::unique_ptr<SDL_RWops, Deleter>;

}  // namespace tk::sdl
