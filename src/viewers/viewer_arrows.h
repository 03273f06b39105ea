#pragma once
// The arrow buttons that both full-screen viewers show at the top of the screen: a plain
// arrow and, exactly over it, its highlighted twin that takes the click.
#include <string>
#include <string_view>

#include "toolkit/form.h"
#include "toolkit/image.h"

namespace artpack {

inline constexpr int kArrowTop = 8;

// Adds an arrow picture box at top 8 showing the embedded picture `picture` (39 x 43, drawn
// without its key colour). kWindowCursor shows the window's own cursor.
tk::Image& AddArrow(tk::Form& form, const std::string& name, std::string_view picture, int cursor,
                    bool visible);

// Places `last` and its twin one gap's width left of the screen's centre line and `next` and
// its twin at it; the twins' visibility is left as it is.
void ArrangeArrows(tk::Image& last, tk::Image& next, tk::Image& last_hl, tk::Image& next_hl,
                   int screenWidth);

// Puts the window's common settings in place: black, borderless over the whole display,
// the plain pointer, and key events to the window itself whatever control is under the mouse.
void MakeFullScreen(tk::Form& form);

}  // namespace artpack
