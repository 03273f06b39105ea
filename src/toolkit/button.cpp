/*
 * Draws the button from its pressed state, which the left mouse button sets and clears, asking for
 * a repaint each time.
 */
#include "toolkit/button.h"

#include "toolkit/canvas.h"

namespace tk {

void Button::paint(Bitmap& frame, const Rect& clip) {
  Canvas c(frame);
  c.setClip(clip);
  c.pen = {rgb(0x3F, 0x9E, 0x8E), 1};
  c.brush = {pressed_ ? rgb(0x1E, 0x5F, 0x5A) : rgb(0x24, 0x2C, 0x30), false};
  c.Rectangle(left(), top(), right(), bottom());
  c.font = font;
  // TextOut would otherwise fill the caption's cell. A 20-pixel caption in a 75-pixel button
  // starts 27 pixels in.
  c.brush.clear = true;
  const int w = c.TextWidth(caption_), h = c.TextHeight(caption_);
  c.TextOut(left() + (width() - w) / 2, top() + (height() - h) / 2, caption_);
}

void Button::mouseDown(MouseButton b, Point p) {
  if (b == MouseButton::Left) {
    pressed_ = true;
    invalidate();
  }
  Control::mouseDown(b, p);
}

void Button::mouseUp(MouseButton b, Point p) {
  if (b == MouseButton::Left) {
    pressed_ = false;
    invalidate();
  }
  Control::mouseUp(b, p);
}

}  // namespace tk
