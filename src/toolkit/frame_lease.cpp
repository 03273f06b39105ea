/*
 * Lends a control its part of the form's frame and later takes it back. take draws the pixels in
 * and notes the frame's generation; a later mismatch means the view must not be read, so giveBack
 * copies or blanks accordingly.
 */
#include "toolkit/frame_lease.h"

#include "toolkit/canvas.h"
#include "toolkit/control.h"
#include "toolkit/form.h"

namespace tk {

bool FrameLease::alive(const Form& form) const {
  return held_ && form.frameGeneration() == generation_;
}

bool FrameLease::current(Form& form) const {
  return held_ && form.currentFrameGeneration() == generation_;
}

std::optional<Bitmap> FrameLease::take(Control& c, const Bitmap& pixels) {
  Bitmap area = c.form().frameArea(c);
  if (area.empty() || area.size() != pixels.size()) return std::nullopt;
  Canvas(area).Draw(0, 0, pixels);
  held_ = true;
  generation_ = c.form().frameGeneration();
  return area;
}

Bitmap FrameLease::giveBack(Control& c, const Bitmap& view) {
  // Asked before held_ is cleared, because alive is false once the lease is not held.
  const bool kept = alive(c.form());
  held_ = false;
  // NOTE: a view of replaced frame pixels points at freed memory: never read it.
  if (kept) return Bitmap(view);
  c.invalidate();
  return Bitmap(view.width(), view.height(), colors::white);
}

}  // namespace tk
