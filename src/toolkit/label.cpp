#include "toolkit/label.h"

#include <utility>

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
    : Control(form, std::move(name), bounds), surface_(bounds.width(), bounds.height()) {}

Canvas& PaintBox::canvas() {
  if (!canvas_) {
    canvas_ = std::make_unique<Canvas>(surface_);
    canvas_->beforeWrite = [this] { followFrame(); };
    canvas_->onChange = [this](const Rect& changed) {
      // The first drawing replaces what lay beneath in all of the box; later ones only where
      // they changed it.
      if (std::exchange(drawn_, true)) invalidate(changed.offset(left(), top()));
      else invalidate();
    };
  }
  return *canvas_;
}

bool PaintBox::ownsFrameArea() const {
  // Until something is drawn the box shows what lies beneath: that is painted there.
  return drawn_ && lease_.alive(form());
}

void PaintBox::followFrame() {
  // Whether another control now lies over the box the form sees to before it composes.
  if (lease_.held() && !lease_.current(form())) leaveFrame();
  // Only once something is drawn: before that the frame there shows what lies beneath.
  if (!drawsInFrame || lease_.held() || !drawn_) return;
  if (std::optional<Bitmap> view = lease_.take(*this, surface_)) surface_ = std::move(*view);
}

void PaintBox::leaveFrame() {
  if (lease_.held()) surface_ = lease_.giveBack(*this, surface_);
}

void PaintBox::returnFramePixels() { leaveFrame(); }

void PaintBox::windowRepainted() {
  if (!drawn_) return;
  leaveFrame();
  drawn_ = false;
  // Back to the blank start, so that a drawing that copies only what changed writes it all.
  surface_ = Bitmap(width(), height());
  invalidate();
}

void PaintBox::paint(Bitmap& frame, const Rect& clip) {
  if (lease_.held() && !lease_.alive(form())) leaveFrame();
  if (!drawn_) return;
  if (lease_.held() && surface_.row(0) == frame.row(top()) + left()) return;  // drawn there already
  Canvas c(frame);
  c.setClip(clip.intersect(bounds()));
  c.Draw(left(), top(), surface_);
}

}  // namespace tk
