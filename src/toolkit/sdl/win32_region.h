#pragma once
// A window's outline on Windows: the window's region, which cuts both what shows of it and
// where it takes the mouse. Internal to this folder.
#include <SDL.h>

#include <vector>

#include "toolkit/geometry.h"

namespace tk::win32 {

// Sets the region of the window to the union of `rects` (window coordinates); an empty list
// gives the window back its plain rectangle. False when SDL has no Windows handle for it.
bool setWindowRegion(SDL_Window* window, const std::vector<Rect>& rects);

}  // namespace tk::win32
