// The anchor that the presenter's cost on a real display is measured against: a bare SDL2
// window of the main window's size that shows a first frame over all of it and then redraws
// the whole 466 x 273 preview area every 10 ms through the window surface, as a program that
// redraws without looking at what changed would. No audio. Runs until closed or killed.
//   sdl_anchor [X Y]   the window's place on the screen (default: centred)
// ARTPACK_SCALE=N, as the presenter is measured at: every size N times, the same device pixels.
// Frames missed while the process was stopped are dropped, not drawn in a burst.
#include <SDL.h>

#include <algorithm>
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
const SDL_Rect kBox{157 * kScale, 200 * kScale, 466 * kScale, 273 * kScale};
constexpr Uint64 kIntervalMs = 10;

// As cheap as a redraw gets: one colour a row, changing every frame.
void fill(SDL_Surface* s, const SDL_Rect& r, int frame) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    const Uint32 c = SDL_MapRGB(s->format, Uint8(y + frame), Uint8(y), Uint8(96));
    std::fill(row + r.x, row + r.x + r.w, c);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int x = argc > 2 ? std::atoi(argv[1]) : int(SDL_WINDOWPOS_CENTERED);
  const int y = argc > 2 ? std::atoi(argv[2]) : int(SDL_WINDOWPOS_CENTERED);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "anchor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("anchor", x, y, kWidth, kHeight, SDL_WINDOW_BORDERLESS);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) {
    std::fprintf(stderr, "anchor: %s\n", SDL_GetError());
    return 1;
  }
  fill(surface, {0, 0, kWidth, kHeight}, 0);
  SDL_UpdateWindowSurface(window);
  int frame = 0;
  Uint64 next = SDL_GetTicks64() + kIntervalMs;
  for (;;) {
    SDL_Event e;
    const Uint64 now = SDL_GetTicks64();
    const bool got = now < next ? SDL_WaitEventTimeout(&e, int(next - now)) : SDL_PollEvent(&e);
    if (got) {
      if (e.type == SDL_QUIT) break;
      continue;
    }
    if (SDL_GetTicks64() < next) continue;
    next += kIntervalMs;
    if (SDL_GetTicks64() >= next) next = SDL_GetTicks64() + kIntervalMs;  // after a stall
    fill(surface, kBox, ++frame);
    SDL_UpdateWindowSurfaceRects(window, &kBox, 1);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
