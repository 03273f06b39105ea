/*
 * Draws a text label and a box whose content the program paints itself. In the box, canvas()
 * creates one canvas with two hooks: followLayer runs before a write, and the change hook marks
 * the box drawn and invalidates it. paint() then copies surface() into the frame, until
 * windowRepainted() blanks it. Whenever the bitmap behind surface() is replaced, the canvas has to
 * be retargeted.
 */
#include "toolkit/label.h"

#include <algorithm>
#include <utility>

#include "toolkit/application.h"
#include "toolkit/backend.h"
#include "toolkit/form.h"

namespace tk {

void Label::setCaption(std::string text) {
  if (text == caption_) return;
  caption_ = std::move(text);
  invalidate();
}

void Label::paint(Bitmap& frame, const Rect& clip) {
  Canvas c(frame);
  c.setClip(clip.intersect(bounds()));
  c.brush = {color, transparent};
  c.font = font;
  if (!transparent) c.FillRect(bounds());
  c.TextOut(left(), top(), caption_);
}

PaintBox::PaintBox(Form& form, std::string name, Rect bounds)
    : Control(form, std::move(name), bounds), own_(bounds.width(), bounds.height()) {}

Canvas& PaintBox::canvas() {
  if (!canvas_) {
    canvas_ = std::make_unique<Canvas>(surface());
    canvas_->beforeWrite = [this] { followLayer(); };
    canvas_->onChange = [this](const Rect& changed) {
      // The first drawing replaces what lay beneath in all of the box; later ones only where
      // they changed it.
      if (std::exchange(drawn_, true)) invalidate(changed.offset(left(), top()));
      else invalidate();
    };
  }
  return *canvas_;
}

// Runs from the canvas's own hook, so canvas_ is set here; once layer_ exists it returns at once.
void PaintBox::followLayer() {
  if (!layered || layer_) return;
  layer_ = form().app().backend().createLayer(form().windowId(), own_.size());
  Bitmap& px = layer_->pixels();
  for (int y = 0; y < own_.height(); ++y)
    std::copy(own_.row(y), own_.row(y) + own_.width(), px.row(y));
  // Released after the copy, since surface() now answers with the layer.
  own_ = Bitmap();
  canvas_->retarget(px);
}

void PaintBox::windowRepainted() {
  if (!drawn_) return;
  drawn_ = false;
  // Back to the blank start, so that a drawing that copies only what changed writes it all.
  if (surface().size() != bounds().size()) {
    // A layer's pixels are never resized, so a box of changed size needs a new one.
    if (layer_) layer_ = form().app().backend().createLayer(form().windowId(), bounds().size());
    else own_ = Bitmap(width(), height());
    if (canvas_) canvas_->retarget(surface());
  }
  Bitmap& px = surface();
  for (int y = 0; y < px.height(); ++y) fillPixels(px.row(y), size_t(px.width()), colors::white);
  invalidate();
}

void PaintBox::paint(Bitmap& frame, const Rect& clip) {
  if (!drawn_) return;
  Canvas c(frame);
  c.setClip(clip.intersect(bounds()));
  c.Draw(left(), top(), surface());
}

}  // namespace tk
