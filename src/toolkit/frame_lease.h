#pragma once
// A control's hold on its part of the form's frame (Form::frameArea): it draws there, and
// the form composes nothing else there. The lease knows which of the frame's pixels it was
// taken from, so that a view of pixels the display has since replaced is never read.
#include <cstdint>
#include <optional>

#include "toolkit/bitmap.h"

namespace tk {

class Control;
class Form;

class FrameLease {
 public:
  bool held() const { return held_; }
  // Held, and the frame's pixels are still the ones it was taken from.
  bool alive(const Form& form) const;
  // The same, after asking the display whether it replaced them (before drawing).
  bool current(Form& form) const;
  // Puts `pixels` into the frame under `c` and returns the view that now holds them, or
  // nothing when the form does not lend that part (or its size differs).
  std::optional<Bitmap> take(Control& c, const Bitmap& pixels);
  // Ends the lease: the pixels of `view` in memory of their own. When the frame's pixels
  // were replaced meanwhile, what they held is gone: a blank (white) bitmap, and `c` is
  // marked to be composed again.
  Bitmap giveBack(Control& c, const Bitmap& view);

 private:
  bool held_ = false;
  uint64_t generation_ = 0;
};

}  // namespace tk
