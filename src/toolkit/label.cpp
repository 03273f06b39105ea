#include "toolkit/label.h"

#include <algorithm>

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
    canvas_->onChange = [this](const Rect&) {
      drawn_ = true;
      invalidate();
    };
  }
  return *canvas_;
}

bool PaintBox::ownsFrameArea() const {
  // Until something is drawn the box shows what lies beneath: that is painted there.
  return inFrame_ && drawn_ && form().frameGeneration() == inFrameGeneration_;
}

void PaintBox::followFrame() {
  if (inFrame_ && (form().currentFrameGeneration() != inFrameGeneration_ ||
                   !form().mayDrawInFrame(*this)))
    leaveFrame();
  // Only once something is drawn: before that the frame there shows what lies beneath.
  if (!drawsInFrame || inFrame_ || !drawn_) return;
  Bitmap area = form().frameArea(*this);
  if (area.size() != surface_.size() || area.empty()) return;
  for (int y = 0; y < area.height(); ++y)
    std::copy(surface_.row(y), surface_.row(y) + area.width(), area.row(y));
  surface_ = std::move(area);
  inFrame_ = true;
  inFrameGeneration_ = form().frameGeneration();
}

void PaintBox::leaveFrame() {
  if (!inFrame_) return;
  inFrame_ = false;
  // NOTE: a view of replaced frame pixels points at freed memory: never read it.
  if (form().frameGeneration() == inFrameGeneration_) {
    surface_ = Bitmap(surface_);
  } else {
    surface_ = Bitmap(surface_.width(), surface_.height());
    invalidate();
  }
}

void PaintBox::returnFramePixels() { leaveFrame(); }

void PaintBox::paint(Bitmap& frame, const Rect& clip) {
  if (inFrame_ && form().frameGeneration() != inFrameGeneration_) leaveFrame();
  if (!drawn_) return;
  if (inFrame_ && surface_.row(0) == frame.row(top()) + left()) return;  // drawn there already
  Canvas c(frame);
  c.setClip(clip.intersect(bounds()));
  c.Draw(left(), top(), surface_);
}

}  // namespace tk
